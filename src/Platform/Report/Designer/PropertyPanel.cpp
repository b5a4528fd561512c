/*
 * Shows the selected component's attributes as a form and writes what the user enters back to the
 * document. rebuild() makes the rows that fit the component's kind; their editors report through
 * set(), or straight to the document where several attributes change together. Most rows also add
 * a refresher to m_refreshers, which copies the component's present values into the widgets. The
 * document's changed signal runs these refreshers, so edits made elsewhere show up here too.
 * Editors and refreshers hold references into the component, so setTarget() has to be called when
 * the selection moves to another one.
 */
#include "Platform/Report/Designer/PropertyPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Platform/Report/Designer/ComponentAttributes.h"
#include "Platform/Report/Designer/DesignerDocument.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Report {

namespace {

// A text editor that hands its text over when the focus leaves it.
class CommitTextEdit : public QPlainTextEdit {
public:
    // Gets the whole text at each loss of focus, changed or not; while it is unset, nothing is
    // handed over.
    std::function<void(const QString &)> commit;

protected:
    void focusOutEvent(QFocusEvent *event) override
    {
        // The base class finishes its own focus handling before the commit, which can change the
        // document and so refresh this very editor.
        QPlainTextEdit::focusOutEvent(event);
        if (commit)
            commit(toPlainText());
    }
};

// One entry of the paper list; the code is what the page's PaperSize attribute stores.
struct PaperSize {
    int code;
    const char *name;
    // A width of 0 marks the entry without dimensions of its own: choosing it leaves the page's
    // sides as they are.
    double width, height; // portrait, millimetres
};
// The combo box of addPageRows() is filled in this order and its index is used to look up the
// entry. The last entry must stay "Custom", as codes not in the list are shown as that one.
const std::vector<PaperSize> &paperSizes()
{
    static const std::vector<PaperSize> sizes = {
        {9, "A4", 210, 297}, {1, "Letter", 215.9, 279.4}, {5, "Legal", 215.9, 355.6}, {11, "A5", 148, 210},
        {8, "A3", 297, 420}, {256, "Custom", 0, 0}};
    return sizes;
}

// The suggestions for a display format, indexed by the kind's number: 0 text, 1 number, 2 date and
// time, 3 yes/no. Numbers outside are clamped, so 7 would give the yes/no list instead of an
// exception from at().
const QStringList &formatPresets(int kind)
{
    static const std::vector<QStringList> presets = {
        {},
        {QStringLiteral("%2.2f"), QStringLiteral("%2.2n"), QStringLiteral("%2.2m"), QStringLiteral("%g"),
         QStringLiteral("%d")},
        {QStringLiteral("yyyy-mm-dd"), QStringLiteral("yyyy-mm-dd hh:nn"), QStringLiteral("mm/dd/yyyy"),
         QStringLiteral("dd.mm.yyyy"), QStringLiteral("hh:nn")},
        {QStringLiteral("No,Yes"), QStringLiteral("False,True")}};
    return presets.at(std::clamp(kind, 0, 3));
}

} // namespace

PropertyPanel::PropertyPanel(DesignerDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("PropertyPanel"));
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // as wide as its column, never wider
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("PropTitle"));
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    layout->addWidget(m_title);
    // The stretch stays last; rebuild() inserts the rows at index 1, between the title and this
    // stretch.
    layout->addStretch();
    m_pictureDialog = new Ui::FileDialog(Ui::FileDialog::Mode::Open, QStringLiteral("PictureOpenDialog"), this);
    m_pictureDialog->setTitle(tr("Load Picture"));
    // A logo is looked for where the user keeps pictures; the dialog keeps the folder chosen.
    m_pictureDialog->setInitialDir(Ui::FileDialog::PicturesFolder());
    m_pictureDialog->setFilter(tr("Pictures (*.png *.jpg *.jpeg *.bmp *.gif)") + QStringLiteral("|*.png;*.jpg;*.jpeg;*.bmp;*.gif"));
    connect(&document, &DesignerDocument::changed, this, &PropertyPanel::refresh);
}

// A null component stands for a selection of several objects. Pending input is committed before
// m_target changes, because the editors write through set() to whatever m_target is then; the
// other way round, a half-typed value would land in the newly selected component.
void PropertyPanel::setTarget(Component *component)
{
    commitPending();
    m_target = component;
    rebuild();
}

// Hands over what is typed in the focused editor but not yet reported, as the editors normally
// report when the focus leaves or Enter is pressed.
void PropertyPanel::commitPending()
{
    QWidget *focused = QApplication::focusWidget();
    // There are no rows before the first setTarget(), and focus outside them leaves nothing to
    // commit. A target the document no longer holds must not be written to, nor its references be
    // used.
    if (!focused || !m_rows || !m_rows->isAncestorOf(focused) || !m_document.contains(m_target))
        return;
    // CommitTextEdit has no Q_OBJECT, so qobject_cast could not tell it from a plain text editor.
    if (auto *text = dynamic_cast<CommitTextEdit *>(focused)) {
        if (text->commit)
            text->commit(text->toPlainText());
    } else if (auto *line = qobject_cast<QLineEdit *>(focused)) {
        // The signal is raised by hand to run the handler connected to it, while the focus stays
        // where it is.
        emit line->editingFinished();
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(focused)) {
        // With keyboard tracking off, typed digits are not yet the box's value; interpretText()
        // parses them and emits valueChanged if the value differs.
        spin->interpretText();
    } else if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->lineEdit()) {
        emit combo->lineEdit()->editingFinished();
    }
}

// The common way for a single attribute to reach the document, with what as the description of the
// change. It does nothing while there is no single target.
void PropertyPanel::set(const QString &name, const QString &value, const QString &what)
{
    if (m_target)
        m_document.setAttributes({{m_target, name, value}}, what);
}

// Brings the widgets in line with the component. Refreshers must not write to the document: that
// would raise changed and run this loop again from inside itself.
void PropertyPanel::refresh()
{
    for (const auto &refresher : m_refreshers)
        refresher();
}

void PropertyPanel::rebuild()
{
    // The refreshers go first, as they point to widgets that the next line deletes. Deleting
    // m_rows takes the form layout and the editors with it.
    m_refreshers.clear();
    delete m_rows;
    m_rows = new QWidget(this);
    m_form = new QFormLayout(m_rows);
    m_form->setContentsMargins(0, 0, 0, 0);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The cast relies on the QVBoxLayout set up by the constructor.
    static_cast<QVBoxLayout *>(layout())->insertWidget(1, m_rows);
    // Several objects share no rows here: the form stays empty and there are no refreshers.
    if (!m_target) {
        m_title->setText(tr("Several objects"));
        return;
    }
    m_title->setText(m_target->name);
    // The casts trust kind() to match the real class; everything that is neither page nor band is
    // taken for a LayoutObject.
    switch (m_target->kind()) {
    case ComponentKind::Page: addPageRows(static_cast<Page &>(*m_target)); break;
    case ComponentKind::Band: addBandRows(static_cast<Band &>(*m_target)); break;
    default: addObjectRows(static_cast<LayoutObject &>(*m_target));
    }
    // The row builders create their editors without values; this first refresh fills them in.
    refresh();
}

// Rows special to the kind come first, then those shared by all objects: frame, fill and
// visibility. Kinds without a case, such as lines, get just the shared ones, and a line has no
// fill.
void PropertyPanel::addObjectRows(LayoutObject &object)
{
    switch (object.kind()) {
    case ComponentKind::Memo: addMemoRows(static_cast<MemoObject &>(object)); break;
    case ComponentKind::Picture: addPictureRows(static_cast<PictureObject &>(object)); break;
    case ComponentKind::Barcode: addBarcodeRows(static_cast<BarcodeObject &>(object)); break;
    default: break;
    }
    addFrameRows(object);
    if (object.kind() != ComponentKind::Line)
        m_form->addRow(tr("Fill"), colorButton(QStringLiteral("Color"), [&object] { return object.fill; }, true,
                                               QStringLiteral("PropFill")));
    auto *visible = new QCheckBox(tr("Printed"), m_rows);
    visible->setObjectName(QStringLiteral("PropVisible"));
    connect(visible, &QCheckBox::toggled, this, [this](bool on) { set(QStringLiteral("Visible"), LayoutFlag(on), tr("Visibility")); });
    m_refreshers.push_back([visible, &object] {
        // setChecked() emits toggled when the state changes, which would write the value just read
        // back to the document as a new edit. The refreshers below block signals for the same
        // reason.
        const QSignalBlocker block(visible);
        visible->setChecked(object.visible);
    });
    m_form->addRow(tr("Visible"), visible);
}

void PropertyPanel::addMemoRows(MemoObject &memo)
{
    auto *text = new CommitTextEdit;
    text->setParent(m_rows);
    text->setObjectName(QStringLiteral("PropText"));
    // Tab moves on to the next editor, which also commits the text, instead of putting a tab into
    // it.
    text->setTabChangesFocus(true);
    text->setFixedHeight(64);
    text->setToolTip(tr("Text; fields and expressions in square brackets, as [Ticket.\"net\"]"));
    text->commit = [this, &memo](const QString &value) {
        // The focus can leave this editor when m_target is already another component; set() would
        // then give that one this memo's text.
        if (m_target == &memo)
            set(QStringLiteral("Text"), value, tr("Text"));
    };
    m_refreshers.push_back([text, &memo] {
        // Setting an equal text would still move the cursor to the start and drop the editor's own
        // undo history, so it is replaced just when it differs.
        if (text->toPlainText() != memo.text)
            text->setPlainText(memo.text);
    });
    m_form->addRow(tr("Text"), text);
    addDataFieldRows(memo);
    addFontRows(memo.font);

    auto *hAlign = new QComboBox(m_rows);
    hAlign->setObjectName(QStringLiteral("PropHAlign"));
    // In the order of the file's values: left, right, centre, justified.
    hAlign->addItems({tr("Left"), tr("Right"), tr("Center"), tr("Justify")});
    auto *vAlign = new QComboBox(m_rows);
    vAlign->setObjectName(QStringLiteral("PropVAlign"));
    vAlign->addItems({tr("Top"), tr("Bottom"), tr("Center")});
    // activated is emitted for a choice by the user and not for setCurrentIndex(), so a refresh
    // does not come through here.
    connect(hAlign, &QComboBox::activated, this, [this](int i) {
        set(QStringLiteral("HAlign"), QStringList{"haLeft", "haRight", "haCenter", "haBlock"}.value(i), tr("Alignment"));
    });
    connect(vAlign, &QComboBox::activated, this, [this](int i) {
        set(QStringLiteral("VAlign"), QStringList{"vaTop", "vaBottom", "vaCenter"}.value(i), tr("Alignment"));
    });
    auto *wrap = new QCheckBox(tr("Word wrap"), m_rows);
    wrap->setObjectName(QStringLiteral("PropWordWrap"));
    connect(wrap, &QCheckBox::toggled, this, [this](bool on) { set(QStringLiteral("WordWrap"), LayoutFlag(on), tr("Word Wrap")); });
    m_refreshers.push_back([=, &memo] {
        const QSignalBlocker b1(hAlign), b2(vAlign), b3(wrap);
        // The enum's number serves as the index, so the item texts, the strings written on a
        // choice and the enum must share one order: index 2 shows "Center" and writes haCenter.
        hAlign->setCurrentIndex(int(memo.hAlign));
        vAlign->setCurrentIndex(int(memo.vAlign));
        wrap->setChecked(memo.wordWrap);
    });
    auto *alignRow = new QHBoxLayout;
    alignRow->addWidget(hAlign);
    alignRow->addWidget(vAlign);
    m_form->addRow(tr("Alignment"), alignRow);
    m_form->addRow(QString(), wrap);

    auto *kind = new QComboBox(m_rows);
    kind->setObjectName(QStringLiteral("PropFormatKind"));
    kind->addItems({tr("Text"), tr("Number"), tr("Date and time"), tr("Yes/No")});
    auto *format = new QComboBox(m_rows);
    format->setObjectName(QStringLiteral("PropFormat"));
    format->setEditable(true);
    connect(kind, &QComboBox::activated, this, [this](int i) {
        set(QStringLiteral("DisplayFormat.Kind"), QStringList{"fkText", "fkNumeric", "fkDateTime", "fkBoolean"}.value(i),
            tr("Display Format"));
    });
    // Used for a preset picked from the list as well as for a format typed in by hand.
    auto setFormat = [this, format] { set(QStringLiteral("DisplayFormat.FormatStr"), format->currentText(), tr("Display Format")); };
    connect(format, &QComboBox::activated, this, setFormat);
    connect(format->lineEdit(), &QLineEdit::editingFinished, this, setFormat);
    // The presets depend on the kind, so the list is filled anew at each refresh. The edit text is
    // set last because clear() and adding items to an empty combo box change it; it may be a
    // format that is not among the presets.
    m_refreshers.push_back([=, &memo] {
        const QSignalBlocker b1(kind), b2(format);
        kind->setCurrentIndex(int(memo.displayFormat.kind));
        format->clear();
        format->addItems(formatPresets(int(memo.displayFormat.kind)));
        // Plain text has no presets and takes no format, so the box is disabled for it.
        format->setEnabled(memo.displayFormat.kind != DisplayFormat::Text);
        format->setEditText(memo.displayFormat.formatStr);
    });
    m_form->addRow(tr("Display format"), kind);
    m_form->addRow(tr("Format"), format);
}

// The lambdas keep the reference beyond this call, so font has to be a member of the component
// shown and not a temporary.
void PropertyPanel::addFontRows(const Font &font)
{
    auto *name = new QComboBox(m_rows);
    name->setObjectName(QStringLiteral("PropFontName"));
    name->setEditable(true);
    name->addItems(QFontDatabase::families());
    auto setName = [this, name] { set(QStringLiteral("Font.Name"), name->currentText(), tr("Font")); };
    connect(name, &QComboBox::activated, this, setName);
    connect(name->lineEdit(), &QLineEdit::editingFinished, this, setName);
    auto *size = new QDoubleSpinBox(m_rows);
    size->setObjectName(QStringLiteral("PropFontSize"));
    size->setRange(1, 200);
    size->setDecimals(2);
    size->setSuffix(tr(" pt"));
    // Without this, typing 12 would first write a size of 1 and then one of 12.
    size->setKeyboardTracking(false);
    // Points become whole pixels and are written as a negative height: 72 pt is one inch and gives
    // minus PixelsPerInch, 36 pt half of that. Because of the rounding, the size read back can
    // differ slightly from the one typed.
    connect(size, &QDoubleSpinBox::valueChanged, this, [this](double pt) {
        set(QStringLiteral("Font.Height"), LayoutNumber(-std::round(pt * PixelsPerInch / 72.0)), tr("Font Size"));
    });
    m_form->addRow(tr("Font"), name);
    m_form->addRow(tr("Size"), size);
    auto *styleRow = new QHBoxLayout;
    std::vector<std::pair<QCheckBox *, int>> styles;
    for (const auto &[label, bit, objectName] : {std::tuple{tr("Bold"), int(Font::Bold), "PropBold"},
                                                 std::tuple{tr("Italic"), int(Font::Italic), "PropItalic"},
                                                 std::tuple{tr("Underline"), int(Font::Underline), "PropUnderline"}}) {
        auto *box = new QCheckBox(label, m_rows);
        box->setObjectName(QString::fromLatin1(objectName));
        // A plain copy for the lambda, as a structured binding cannot be captured before C++20.
        const int styleBit = bit;
        // The style is read when the box is clicked, so the other bits survive: ticking Italic on
        // a bold font writes Bold and Italic, and unticking Bold after that leaves Italic.
        connect(box, &QCheckBox::toggled, this, [this, &font, styleBit](bool on) {
            set(QStringLiteral("Font.Style"), QString::number(on ? font.style | styleBit : font.style & ~styleBit), tr("Font Style"));
        });
        styles.emplace_back(box, bit);
        styleRow->addWidget(box);
    }
    m_form->addRow(tr("Style"), styleRow);
    m_form->addRow(tr("Colour"), colorButton(QStringLiteral("Font.Color"), [&font] { return font.color; }, false,
                                             QStringLiteral("PropFontColor")));
    m_refreshers.push_back([=, &font] {
        const QSignalBlocker b1(name), b2(size);
        name->setEditText(font.name);
        // The reverse of the conversion above, from the positive pixel height back to points.
        size->setValue(font.pixelHeight * 72.0 / PixelsPerInch);
        for (const auto &[box, bit] : styles) {
            const QSignalBlocker b(box);
            box->setChecked(font.style & bit);
        }
    });
}

// Shared by memos, pictures and barcodes. Both boxes are editable, so a layout can name a dataset
// or field that is not in m_datasets.
void PropertyPanel::addDataFieldRows(LayoutObject &object)
{
    auto *dataset = new QComboBox(m_rows);
    dataset->setObjectName(QStringLiteral("PropDataSet"));
    dataset->setEditable(true);
    auto *field = new QComboBox(m_rows);
    field->setObjectName(QStringLiteral("PropDataField"));
    field->setEditable(true);
    // Compares dataset names without regard to case and gives an empty list for an unknown one. It
    // looks into m_datasets when called, so a refresh after the datasets change offers the new
    // fields.
    auto fieldsOf = [this](const QString &name) {
        for (const auto &[dataset, fields] : m_datasets)
            if (dataset.compare(name, Qt::CaseInsensitive) == 0)
                return fields;
        return QStringList();
    };
    auto setDataset = [this, dataset] { set(QStringLiteral("DataSetName"), dataset->currentText().trimmed(), tr("Data Field")); };
    auto setField = [this, field] { set(QStringLiteral("DataField"), field->currentText().trimmed(), tr("Data Field")); };
    connect(dataset, &QComboBox::activated, this, setDataset);
    connect(dataset->lineEdit(), &QLineEdit::editingFinished, this, setDataset);
    connect(field, &QComboBox::activated, this, setField);
    connect(field->lineEdit(), &QLineEdit::editingFinished, this, setField);
    m_refreshers.push_back([=, &object] {
        const QSignalBlocker b1(dataset), b2(field);
        dataset->clear();
        // The empty entry lets the user take the binding away again.
        dataset->addItem(QString());
        for (const auto &entry : m_datasets)
            dataset->addItem(entry.first);
        dataset->setEditText(object.dataSetName);
        field->clear();
        field->addItem(QString());
        // The fields offered are those of the dataset the object names now, so choosing another
        // dataset changes this list with the next refresh.
        field->addItems(fieldsOf(object.dataSetName));
        // Set after the items, since filling the list changes the edit text.
        field->setEditText(object.dataField);
    });
    m_form->addRow(tr("Dataset"), dataset);
    m_form->addRow(tr("Data field"), field);
}

void PropertyPanel::addFrameRows(LayoutObject &object)
{
    // A line object has no sides to choose; it uses just the width and colour rows, under labels
    // of its own.
    const bool line = object.kind() == ComponentKind::Line;
    auto *sides = new QGridLayout;
    std::vector<std::pair<QCheckBox *, int>> boxes;
    if (!line) {
        for (const auto &[label, bit, objectName] : {std::tuple{tr("Left"), int(Frame::Left), "PropFrameLeft"},
                                                     std::tuple{tr("Right"), int(Frame::Right), "PropFrameRight"},
                                                     std::tuple{tr("Top"), int(Frame::Top), "PropFrameTop"},
                                                     std::tuple{tr("Bottom"), int(Frame::Bottom), "PropFrameBottom"}}) {
            auto *box = new QCheckBox(label, m_rows);
            box->setObjectName(QString::fromLatin1(objectName));
            const int sideBit = bit;
            // Sets or clears one side's bit in the current frame.typ and keeps the others, in the
            // way the font styles do.
            connect(box, &QCheckBox::toggled, this, [this, &object, sideBit](bool on) {
                set(QStringLiteral("Frame.Typ"), QString::number(on ? object.frame.typ | sideBit : object.frame.typ & ~sideBit),
                    tr("Frame"));
            });
            // The number of boxes so far gives the cell: 0 and 1 put Left and Right in the first
            // row, 2 and 3 put Top and Bottom in the second.
            sides->addWidget(box, int(boxes.size()) / 2, int(boxes.size()) % 2);
            boxes.emplace_back(box, bit);
        }
        m_form->addRow(tr("Frame"), sides);
    } else {
        // The grid was never added to the form and has no parent, so nothing else would delete it.
        delete sides;
    }
    auto *width = new QDoubleSpinBox(m_rows);
    width->setObjectName(QStringLiteral("PropFrameWidth"));
    width->setRange(0.1, 20);
    width->setDecimals(1);
    width->setSingleStep(0.5);
    width->setKeyboardTracking(false);
    connect(width, &QDoubleSpinBox::valueChanged, this, [this](double w) { set(QStringLiteral("Frame.Width"), LayoutNumber(w), tr("Line Width")); });
    m_refreshers.push_back([=, &object] {
        const QSignalBlocker b(width);
        // The top side stands for the whole frame here: width and colour are read from it, while
        // the edits write Frame.Width and Frame.Color. A width outside 0.1 to 20 shows as the
        // nearest limit, and the blocked signal keeps that limit out of the document.
        width->setValue(object.frame.top.width);
        for (const auto &[box, bit] : boxes) {
            const QSignalBlocker bb(box);
            box->setChecked(object.frame.typ & bit);
        }
    });
    m_form->addRow(line ? tr("Line width") : tr("Frame width"), width);
    m_form->addRow(line ? tr("Line colour") : tr("Frame colour"),
                   colorButton(QStringLiteral("Frame.Color"), [&object] { return object.frame.top.color; }, false,
                               QStringLiteral("PropFrameColor")));
}

// A picture can come from data held in the layout, from a linked file or from a data field, and
// there are rows for all three.
void PropertyPanel::addPictureRows(PictureObject &picture)
{
    auto *buttons = new QHBoxLayout;
    auto *load = new QPushButton(tr("Load Picture..."), m_rows);
    load->setObjectName(QStringLiteral("PropPictureLoad"));
    auto *clear = new QPushButton(tr("Clear"), m_rows);
    clear->setObjectName(QStringLiteral("PropPictureClear"));
    connect(load, &QPushButton::clicked, this, [this] {
        // Cancelling the dialog leaves the picture as it was.
        if (!m_pictureDialog->execute(this))
            return;
        const QString file = m_pictureDialog->fileName();
        const QImage image(file);
        // QImage is null for a file it cannot read or decode; the user is told and the present
        // picture stays. Otherwise the image itself goes into the attribute, so the layout does
        // not depend on the chosen file.
        if (image.isNull()) {
            Ui::MessageDlg(tr("The file %1 holds no picture that can be read.").arg(file), Ui::MsgDlgType::Error, Ui::mbOK);
            return;
        }
        set(QStringLiteral("Picture.PropData"), LayoutPicture(image), tr("Picture"));
    });
    connect(clear, &QPushButton::clicked, this, [this] { set(QStringLiteral("Picture.PropData"), QString(), tr("Picture")); });
    buttons->addWidget(load);
    buttons->addWidget(clear);
    m_form->addRow(tr("Picture"), buttons);
    auto *link = new QLineEdit(m_rows);
    link->setObjectName(QStringLiteral("PropFileLink"));
    link->setToolTip(tr("A picture file read when printing, or an expression in square brackets"));
    connect(link, &QLineEdit::editingFinished, this, [this, link] { set(QStringLiteral("FileLink"), link->text(), tr("Picture File")); });
    m_refreshers.push_back([link, &picture] {
        // A refresh may come while the user is typing here; the unfinished text is left alone
        // until the focus has gone. setText() does not emit editingFinished, so no signals need
        // blocking.
        if (!link->hasFocus())
            link->setText(picture.fileLink);
    });
    m_form->addRow(tr("File link"), link);
    addDataFieldRows(picture);
}

void PropertyPanel::addBarcodeRows(BarcodeObject &barcode)
{
    auto *type = new QComboBox(m_rows);
    type->setObjectName(QStringLiteral("PropBarType"));
    type->setEditable(true);
    // The entries are the very values of the BarType attribute, written without translation; a
    // layout's type that is not listed still shows as the edit text.
    type->addItems({QStringLiteral("bcCode128"), QStringLiteral("bcCode39"), QStringLiteral("bcCode93"),
                    QStringLiteral("bcCodeEAN13"), QStringLiteral("bcCodeEAN8"), QStringLiteral("bcCodeUPC_A"),
                    QStringLiteral("bcCode_2_5_interleaved"), QStringLiteral("bcCodeCodabar")});
    connect(type, &QComboBox::activated, this, [this, type] { set(QStringLiteral("BarType"), type->currentText(), tr("Bar Type")); });
    auto *expression = new QLineEdit(m_rows);
    expression->setObjectName(QStringLiteral("PropExpression"));
    expression->setToolTip(tr("What the code holds, as Ticket.\"ticket_number\""));
    connect(expression, &QLineEdit::editingFinished, this,
            [this, expression] { set(QStringLiteral("Expression"), expression->text(), tr("Expression")); });
    auto *showText = new QCheckBox(tr("Text under the code"), m_rows);
    showText->setObjectName(QStringLiteral("PropShowText"));
    connect(showText, &QCheckBox::toggled, this, [this](bool on) { set(QStringLiteral("ShowText"), LayoutFlag(on), tr("Show Text")); });
    m_refreshers.push_back([=, &barcode] {
        const QSignalBlocker b1(type), b2(showText);
        type->setEditText(barcode.barType);
        // As with the file link, text being typed is not overwritten.
        if (!expression->hasFocus())
            expression->setText(barcode.expression);
        showText->setChecked(barcode.showText);
    });
    m_form->addRow(tr("Bar type"), type);
    m_form->addRow(tr("Expression"), expression);
    m_form->addRow(QString(), showText);
    addDataFieldRows(barcode);
}

// Adds a spin box for a length whose stored number is the shown one times perUnit. Band heights
// pass PixelsPerMm * 10 to show centimetres, so 2.5 cm is written as 25 * PixelsPerMm; the page's
// millimetres pass 1. perUnit must not be 0, as a refresh divides by it. The label also serves as
// the description of the change.
void PropertyPanel::addLength(const QString &label, const QString &attribute, const std::function<double()> &value,
                              double perUnit, const QString &suffix, const QString &objectName)
{
    auto *box = new QDoubleSpinBox(m_rows);
    box->setObjectName(objectName);
    box->setRange(0, 2000);
    box->setDecimals(2);
    box->setSuffix(suffix);
    box->setKeyboardTracking(false);
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, attribute, perUnit, label](double v) { set(attribute, LayoutNumber(v * perUnit), label); });
    m_refreshers.push_back([box, value, perUnit] {
        const QSignalBlocker b(box);
        // value is called at each refresh, so it reads the component's present length. The box
        // rounds to two decimals and clamps to 0 to 2000; with the signals blocked this alters the
        // display and not the stored number.
        box->setValue(value() / perUnit);
    });
    m_form->addRow(label, box);
}

// Height is offered for all bands, the dataset for data bands and the condition for group headers.
// The choice is made when the rows are built, so a change of the band's kind would need a rebuild.
void PropertyPanel::addBandRows(Band &band)
{
    addLength(tr("Height"), QStringLiteral("Height"), [&band] { return band.height; }, PixelsPerMm * 10, tr(" cm"),
              QStringLiteral("PropBandHeight"));
    if (band.isDataBand()) {
        auto *dataset = new QComboBox(m_rows);
        dataset->setObjectName(QStringLiteral("PropBandDataSet"));
        dataset->setEditable(true);
        auto setDataset = [this, dataset] { set(QStringLiteral("DataSetName"), dataset->currentText().trimmed(), tr("Dataset")); };
        connect(dataset, &QComboBox::activated, this, setDataset);
        connect(dataset->lineEdit(), &QLineEdit::editingFinished, this, setDataset);
        m_refreshers.push_back([this, dataset, &band] {
            const QSignalBlocker b(dataset);
            // Same order as in addDataFieldRows(): the list is filled first, then the band's own
            // name is set, listed or not.
            dataset->clear();
            dataset->addItem(QString());
            for (const auto &entry : m_datasets)
                dataset->addItem(entry.first);
            dataset->setEditText(band.dataSetName);
        });
        m_form->addRow(tr("Dataset"), dataset);
    }
    if (band.bandKind == BandKind::GroupHeader) {
        auto *condition = new QLineEdit(m_rows);
        condition->setObjectName(QStringLiteral("PropCondition"));
        connect(condition, &QLineEdit::editingFinished, this,
                [this, condition] { set(QStringLiteral("Condition"), condition->text(), tr("Condition")); });
        m_refreshers.push_back([condition, &band] {
            if (!condition->hasFocus())
                condition->setText(band.condition);
        });
        m_form->addRow(tr("Condition"), condition);
    }
}

// Paper and orientation change several attributes that belong together, so they go to the document
// in one call instead of through set().
void PropertyPanel::addPageRows(Page &page)
{
    auto *paper = new QComboBox(m_rows);
    paper->setObjectName(QStringLiteral("PropPaper"));
    for (const PaperSize &size : paperSizes())
        paper->addItem(tr(size.name), size.code);
    connect(paper, &QComboBox::activated, this, [this, paper, &page](int i) {
        const PaperSize &size = paperSizes().at(size_t(i));
        std::vector<DesignerDocument::AttributeChange> changes = {{&page, QStringLiteral("PaperSize"), QString::number(size.code)}};
        if (size.width > 0) {
            // The table holds portrait sides, so they are exchanged for a landscape page: A4 is
            // written as 297 wide and 210 high. For "Custom" just the code changes.
            const bool landscape = page.orientation == Orientation::Landscape;
            changes.push_back({&page, QStringLiteral("PaperWidth"), LayoutNumber(landscape ? size.height : size.width)});
            changes.push_back({&page, QStringLiteral("PaperHeight"), LayoutNumber(landscape ? size.width : size.height)});
        }
        m_document.setAttributes(changes, tr("Paper Size"));
    });
    m_form->addRow(tr("Paper"), paper);
    addLength(tr("Width"), QStringLiteral("PaperWidth"), [&page] { return page.paperWidth; }, 1, tr(" mm"),
              QStringLiteral("PropPaperWidth"));
    addLength(tr("Height"), QStringLiteral("PaperHeight"), [&page] { return page.paperHeight; }, 1, tr(" mm"),
              QStringLiteral("PropPaperHeight"));
    auto *orientation = new QComboBox(m_rows);
    orientation->setObjectName(QStringLiteral("PropOrientation"));
    orientation->addItems({tr("Portrait"), tr("Landscape")});
    connect(orientation, &QComboBox::activated, this, [this, &page](int i) {
        const bool landscape = i == 1;
        // Choosing the orientation the page already has must do nothing, or its sides would be
        // swapped without a turn.
        if (landscape == (page.orientation == Orientation::Landscape))
            return;
        // Turning the page swaps its sides.
        m_document.setAttributes({{&page, QStringLiteral("Orientation"), landscape ? QStringLiteral("poLandscape") : QStringLiteral("poPortrait")},
                                  {&page, QStringLiteral("PaperWidth"), LayoutNumber(page.paperHeight)},
                                  {&page, QStringLiteral("PaperHeight"), LayoutNumber(page.paperWidth)}},
                                 tr("Orientation"));
    });
    m_form->addRow(tr("Orientation"), orientation);
    addLength(tr("Left margin"), QStringLiteral("LeftMargin"), [&page] { return page.leftMargin; }, 1, tr(" mm"), QStringLiteral("PropMarginLeft"));
    addLength(tr("Right margin"), QStringLiteral("RightMargin"), [&page] { return page.rightMargin; }, 1, tr(" mm"), QStringLiteral("PropMarginRight"));
    addLength(tr("Top margin"), QStringLiteral("TopMargin"), [&page] { return page.topMargin; }, 1, tr(" mm"), QStringLiteral("PropMarginTop"));
    addLength(tr("Bottom margin"), QStringLiteral("BottomMargin"), [&page] { return page.bottomMargin; }, 1, tr(" mm"), QStringLiteral("PropMarginBottom"));
    auto *tag = new QSpinBox(m_rows);
    tag->setObjectName(QStringLiteral("PropTag"));
    tag->setRange(-1000000, 1000000);
    tag->setKeyboardTracking(false);
    tag->setToolTip(tr("0: printed from the first-page paper source; any other value: from the other-pages paper source"));
    connect(tag, &QSpinBox::valueChanged, this, [this](int v) { set(QStringLiteral("Tag"), QString::number(v), tr("Paper Source")); });
    m_form->addRow(tr("Paper source tag"), tag);
    m_refreshers.push_back([=, &page] {
        const QSignalBlocker b1(paper), b2(orientation), b3(tag);
        const auto &sizes = paperSizes();
        const auto it = std::find_if(sizes.begin(), sizes.end(), [&](const PaperSize &s) { return s.code == page.paperSize; });
        // A paper code missing from the table selects the last entry, "Custom".
        paper->setCurrentIndex(it == sizes.end() ? int(sizes.size()) - 1 : int(it - sizes.begin()));
        orientation->setCurrentIndex(page.orientation == Orientation::Landscape ? 1 : 0);
        tag->setValue(page.tag);
    });
}

// Builds a button that shows the present colour and opens the colour dialog. With allowNone a
// second button, named after the first plus "None", takes the colour away. value is kept by the
// click handler and the refresher and called each time, so what it refers to must last as long as
// the rows.
QWidget *PropertyPanel::colorButton(const QString &attribute, const std::function<QColor()> &value, bool allowNone,
                                    const QString &objectName)
{
    auto *row = new QWidget(m_rows);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(row);
    button->setObjectName(objectName);
    layout->addWidget(button, 1);
    connect(button, &QPushButton::clicked, this, [this, attribute, value] {
        // The dialog starts from the present colour, or from white if there is none. It returns an
        // invalid colour when cancelled, and then nothing is written.
        const QColor color = QColorDialog::getColor(value().isValid() ? value() : QColor(Qt::white), this, tr("Colour"));
        if (color.isValid())
            set(attribute, LayoutColor(color), tr("Colour"));
    });
    if (allowNone) {
        auto *none = new QPushButton(tr("Clear"), row);
        none->setObjectName(objectName + QStringLiteral("None"));
        // An invalid QColor stands for "no colour", both here and in the refresher below.
        connect(none, &QPushButton::clicked, this, [this, attribute] { set(attribute, LayoutColor(QColor()), tr("Colour")); });
        layout->addWidget(none);
    }
    m_refreshers.push_back([button, value] {
        const QColor color = value();
        // With a colour set the button is painted in it and has no text; without one it says
        // "None", and the empty style sheet gives it back its normal look.
        button->setText(color.isValid() ? QString() : tr("None"));
        button->setToolTip(color.isValid() ? tr("Choose another colour") : tr("Choose a colour"));
        button->setStyleSheet(color.isValid() ? QStringLiteral("background-color: %1; color: %2")
                                                     .arg(color.name(), color.lightness() < 128 ? "white" : "black")
                                              : QString());
    });
    return row;
}

} // namespace Report
