#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// PDF file names come from a name format that operators type into the ticket printer set-up,
// in printf style ("%ld.pdf", "Ticket %05d"). The text is never handed to printf: only one
// whole-number conversion is understood, so a stray "%s" or "%n" cannot read or write memory.

// The name format used when a format is empty or not understood.
inline const QString FallbackPdfFileNameFormat = QStringLiteral("%ld.pdf");

// The longest name, in bytes of UTF-8, that a formatted name may have: a file name holds 255,
// and ".pdf" may still be appended.
inline constexpr qsizetype MaxPdfFileNameBytes = 251;

// Fills `format` with `number`: literal text, "%%" for a percent sign and exactly one
// conversion made of flags ("-+ #0"), a width up to 255, an optional "l" and one of d, i or u
// ("u" reads the number as unsigned 32 bits). Empty when the format holds anything else, or no
// conversion at all (every ticket would get the same name).
std::optional<QString> FillNumberFormat(const QString &format, int32_t number);

// The file name for `number`: `format` filled, of which only the part after the last "/" or
// "\" is kept, so a format cannot leave the PDF folder; a name too long for a file is cut in
// its text, never in its number. The fallback format's name when the format is not understood
// or the number would not be in the name.
QString FormatPdfFileName(const QString &format, int32_t number);

// `name` with ".pdf" appended unless it ends in ".pdf" already, letter case ignored.
QString WithPdfExtension(const QString &name);
