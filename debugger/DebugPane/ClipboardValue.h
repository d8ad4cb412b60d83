#pragma once
// The text a variable list's Copy puts on the clipboard.
#include <QString>

namespace kelvra::ide {

// A string's value without its quotes and with its escapes undone (a
// "LOCKED: " prefix goes too); any other value as it is shown.
QString ClipboardValue(const QString& valueText, const QString& typeName);

}  // namespace kelvra::ide
