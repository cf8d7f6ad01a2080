// What screen readers and desktop automation read from the window's controls.
#pragma once

// Makes every drop-down list speak its label (its accessible name) as its name, with the chosen
// entry as its value; the toolkit's own version names a list after its chosen entry. Must run
// after the application object is created: the factory installed last is asked first.
void InstallAccessibleNames();
