// Qt's own messages while the application looks for a display: held back, then shown or dropped.
#pragma once

// From now on Qt's messages are kept instead of printed.
void HoldToolkitMessages();
// Ends the holding: the kept messages are printed when show is true and dropped otherwise.
void ReleaseToolkitMessages(bool show);
