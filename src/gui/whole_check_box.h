// Check boxes whose whole rectangle is theirs: a click anywhere on one toggles it, and screen
// readers and desktop automation are told that rectangle as its extent.
#pragma once

class QCheckBox;

// Gives the check box that behaviour; the toolkit's own answers to the box and its text only.
void MakeWholeCheckBox(QCheckBox* box);
