#pragma once

#include <QString>
#include <QStringList>

// The words of a caption as the user reads them (a label, a button, a tab, a column's heading),
// each fault named by its kind and what it reads:
//   double space  two blanks between words ("if you want  to send")
//   misspelt      a word of the misspellings the program's screens once showed ("occured"), or
//                 "setup" where the verb "set up" is meant ("setup your tax rates")
//   raw name      see RawNameFault
//   no word       a field's caption of signs alone ("($):"), which names no value
QStringList CaptionWordFaults(const QString &caption);

// A caption that is a column's name as the database keeps it ("row_id", "serial_number",
// "ml_uuid:"): a list or a form that shows its fields without the site's captions. Empty where
// the caption is in words.
QString RawNameFault(const QString &caption);

// A field's caption ("Name:") that starts in lower case ("email:") among others of the same
// window that start in capitals: the captions of one window's fields read alike.
QStringList LowerCaseFieldCaptions(const QStringList &captions);

// A window's title that is a bare verb ("Export", "Import", "Save"): with several such windows a
// site cannot tell which list it is exporting or which file it is choosing. A title names what
// the window works on ("Export - Customer Table"). Empty where the title names something.
QString BareVerbTitleFault(const QString &title);
