#pragma once

#include <QString>

// How the converter window's input area hands its text over, for every reader of input text:
// the window converts what its area gives back, and lectoria-convert reads its standard input the
// same way, so both give the same result for the same text.
namespace InputText {

// The text as the input area gives it back after it was pasted, dropped or typed in: a CR LF
// pair, a lone CR, U+2028 (line separator) and U+2029 (paragraph separator) each become one LF;
// U+00A0 (no-break space) becomes a blank; a byte order mark (U+FEFF) at the start goes, since
// it only says how the text was encoded. The text area's own raw text (QTextDocument::toRawText)
// reads the same way, its block and frame marks becoming line ends. Works in the text's own
// storage when nothing else shares it.
QString asAreaGivesIt(QString text);

} // namespace InputText
