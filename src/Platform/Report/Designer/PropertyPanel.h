#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "Platform/Report/Layout/Layout.h"

class QFormLayout;
class QLabel;

namespace Ui {
class FileDialog;
}

namespace Report {

class DesignerDocument;

// The properties of what is selected in the designer: of a text its text and expression, data
// field, font, alignment, word wrap, display format; of every object its frame, fill and
// visibility; of a picture its image or field; of a barcode its kind and expression; of a band
// its height, dataset and condition; of a page its paper, orientation, margins and paper source
// tag. Each edit is one undoable step of the document.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(DesignerDocument &document, QWidget *parent = nullptr);

    void setTarget(Component *component);
    // Hands over what the focused editor holds and has not handed over yet (a text being typed
    // when Save is clicked or another object is selected).
    void commitPending();
    Component *target() const { return m_target; }
    // The dataset names offered for data fields, with their fields.
    void setDatasets(const std::vector<std::pair<QString, QStringList>> &datasets) { m_datasets = datasets; }

private:
    void rebuild();
    void refresh();
    void set(const QString &name, const QString &value, const QString &what);
    void addObjectRows(LayoutObject &object);
    void addMemoRows(MemoObject &memo);
    void addFontRows(const Font &font);
    void addDataFieldRows(LayoutObject &object);
    void addFrameRows(LayoutObject &object);
    void addPictureRows(PictureObject &picture);
    void addBarcodeRows(BarcodeObject &barcode);
    void addBandRows(Band &band);
    void addPageRows(Page &page);
    void addLength(const QString &label, const QString &attribute, const std::function<double()> &value, double perUnit,
                   const QString &suffix, const QString &objectName);
    QWidget *colorButton(const QString &attribute, const std::function<QColor()> &value, bool allowNone,
                         const QString &objectName);

    DesignerDocument &m_document;
    Component *m_target = nullptr;
    QLabel *m_title = nullptr;
    QWidget *m_rows = nullptr;
    QFormLayout *m_form = nullptr;
    // Kept between pictures: the next one is looked for where the last one was.
    Ui::FileDialog *m_pictureDialog = nullptr;
    std::vector<std::function<void()>> m_refreshers; // each puts the model's value into its editor
    std::vector<std::pair<QString, QStringList>> m_datasets;
};

} // namespace Report
