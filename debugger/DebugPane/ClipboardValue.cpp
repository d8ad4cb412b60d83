/*
 * Turns a variable's shown value into clipboard text. When the type name starts with "string" and
 * the value, after an optional "LOCKED: " prefix, is wrapped in double quotes, the quotes are
 * dropped and backslash escapes undone; any other value comes back exactly as given, prefix
 * included.
 */
#include "debugger/DebugPane/ClipboardValue.h"

namespace kelvra::ide {

namespace {

const QString kLocked = QStringLiteral("LOCKED: ");

// The character a backslash and a letter stand for in a shown string; the
// letter itself when the pair is no escape.
QChar Unescaped(QChar letter) {
  switch (letter.unicode()) {
    case 'a': return QLatin1Char('\a');
    case 'b': return QLatin1Char('\b');
    case 't': return QLatin1Char('\t');
    case 'n': return QLatin1Char('\n');
    case 'v': return QLatin1Char('\v');
    case 'f': return QLatin1Char('\f');
    case 'r': return QLatin1Char('\r');
    default: return letter;
  }
}

bool IsEscape(QChar letter) { return QStringLiteral("abtnvfr\"'\\").contains(letter); }

}  // namespace

QString ClipboardValue(const QString& valueText, const QString& typeName) {
  const QString quoted = valueText.startsWith(kLocked) ? valueText.mid(kLocked.size()) : valueText;
  const bool isString = typeName.startsWith(QStringLiteral("string")) && quoted.size() >= 2 &&
                        quoted.startsWith(QLatin1Char('"')) && quoted.endsWith(QLatin1Char('"'));
  if (!isString) return valueText;
  QString text;
  text.reserve(quoted.size());
  for (qsizetype i = 1; i + 1 < quoted.size(); ++i) {
    // Shown "a\"b" (six characters) becomes a"b; a backslash just before the closing quote is
    // copied as it stands.
    if (quoted[i] == QLatin1Char('\\') && i + 2 < quoted.size() && IsEscape(quoted[i + 1])) {
      text += Unescaped(quoted[++i]);
    } else {
      text += quoted[i];
    }
  }
  return text;
}

}  // namespace kelvra::ide
