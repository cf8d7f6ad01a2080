// The interface texts as the toolkit takes them.
#pragma once

#include <QString>

#include "settings/texts.h"

// GetText of (group, key) as a QString.
inline QString UiText(const char* group, const char* key) { return QString::fromStdString(GetText(group, key)); }
