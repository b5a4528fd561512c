#pragma once

#include "Platform/Data/BatchMove/TextDataDef.h"
#include "Shell/FrameLayout.h"

class QComboBox;
class QPushButton;
namespace Ui {
class LayoutGroup;
class LayoutItem;
class MarkupLabel;
} // namespace Ui

// The date and time formats a text file will be read with, for the user to confirm or correct
// before an import: date format, date separator, AM and PM texts and time separator. Formats
// are shown the way users write them ("dd/mm/yyyy"); the separators stand apart. Make it with
// Ui::Create.
class TFrameLayoutFormatSettings : public TFrameLayout {
    Q_OBJECT
public:
    explicit TFrameLayoutFormatSettings(QWidget *owner = nullptr);

    void SetDataDef(const Data::TextDataDef &dataDef);
    // The definition given, with the formats of the boxes; each separator is the first
    // character of its box.
    Data::TextDataDef GetDataDef();
    // Above the boxes, with its markup; an empty text hides the header.
    void SetHeaderText(const QString &text);

    Ui::MarkupLabel *dxFormattedLabelHeaderText;
    Ui::LayoutGroup *dxLayoutGroupHeader;
    QComboBox *cxComboBoxShortDateFormat;
    QComboBox *cxComboBoxDateSeparator;
    QComboBox *cxComboBoxTimeAMString;
    QComboBox *cxComboBoxTimePMString;
    QComboBox *cxComboBoxTimeSeperator;
    QPushButton *cxButtonOK;
    QPushButton *cxButtonCancel;
    Ui::LayoutItem *dxLayoutItemCancel;

public slots:
    void cxComboBoxShortDateFormatPropertiesChange();

private:
    Data::TextDataDef FDataDef;
};
