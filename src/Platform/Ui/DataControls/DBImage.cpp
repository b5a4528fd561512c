/*
 * Shows a picture kept as encoded bytes, either out of a field of a data source or, built without
 * a source, held by the widget alone. Assigning, loading and pasting refuse what cannot be read
 * before anything is written, and then go through writeField. With a source, writeField changes
 * only the record, and the display follows when dataChange brings the field back through
 * fieldChanged; without one, it shows the bytes directly. Both ways end in showBytes, which sets
 * the bytes, the decoded picture and its format together, so that painting, the menu and saving
 * agree.
 */
#include "Platform/Ui/DataControls/DBImage.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Sys/Files/FileWriter.h"
#include "Platform/Sys/Program/VdError.h"
#include "Platform/Ui/Dialogs/FileDialog.h"
#include "Platform/Ui/Core/ErrorsToldAlready.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

namespace Ui {

namespace {

// The extensions only narrow what the dialog lists: loadFromFile judges a file by its content, so
// a picture with another extension can be taken through the second entry.
const QString pictureFilter =
    QStringLiteral("All pictures|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.tif;*.tiff;*.ico;*.webp;*.svg|All files|*.*");

// Keeps the format the picture came in where Qt can write it. Qt reads some formats it cannot
// write, GIF among them, so an edited GIF is stored as PNG; so is a picture with no known format.
QByteArray encode(const QImage &image, const QByteArray &codec)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (codec.isEmpty() || !image.save(&buffer, codec.constData())) {
        // A failed save may have written part of its output. Without going back to the start, the
        // PNG would begin at the old position, behind a gap.
        buffer.seek(0);
        bytes.clear();
        image.save(&buffer, "PNG");
    }
    return bytes;
}

// The picture turned and mirrored in a small dialog; the result, or a null image when cancelled.
QImage runPictureEditor(QWidget *parent, const QImage &source)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImageEditor"));
    dialog.setWindowTitle(QStringLiteral("Image Editor"));
    auto *layout = new QVBoxLayout(&dialog);
    auto *view = new QLabel(&dialog);
    view->setAlignment(Qt::AlignCenter);
    view->setMinimumSize(320, 240);
    layout->addWidget(view, 1);
    QImage image = source;
    // Only the preview is scaled, to fit 320 by 240, and a small picture is enlarged to it; the
    // image that is returned keeps its full resolution.
    auto show = [&] { view->setPixmap(QPixmap::fromImage(image.scaled(view->minimumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation))); };
    auto *tools = new QHBoxLayout;
    auto addTool = [&](const QString &caption, std::function<QImage(const QImage &)> change) {
        auto *button = new QPushButton(caption, &dialog);
        // The change is copied because addTool's parameter is gone once it returns. The image and
        // the preview function are held by reference, which holds good because the dialog runs and
        // ends inside this function.
        QObject::connect(button, &QPushButton::clicked, &dialog, [&, change] {
            // Each tool works on the result of the one before: Rotate Left pressed twice turns the
            // picture upside down.
            image = change(image);
            show();
        });
        tools->addWidget(button);
    };
    addTool(QStringLiteral("Rotate Left"), [](const QImage &i) { return i.transformed(QTransform().rotate(-90)); });
    addTool(QStringLiteral("Rotate Right"), [](const QImage &i) { return i.transformed(QTransform().rotate(90)); });
    addTool(QStringLiteral("Flip Horizontal"), [](const QImage &i) { return i.mirrored(true, false); });
    addTool(QStringLiteral("Flip Vertical"), [](const QImage &i) { return i.mirrored(false, true); });
    layout->addLayout(tools);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    show();
    return dialog.exec() == QDialog::Accepted ? image : QImage();
}

// What the user starts from the menu or by a drop: an error is shown, and the record keeps what
// it had.
void shownErrors(const std::function<void()> &run)
{
    // Menu actions and drops are called from Qt's event handling, which an exception must not pass
    // through. Only VdError is caught here.
    try {
        run();
    } catch (const VdError &error) {
        ShowUnlessToldAlready(error);
    }
}

} // namespace

QImage ReadPicture(const QByteArray &bytes, QByteArray *codec)
{
    // Cleared first, so that empty or unreadable bytes leave no format from an earlier picture.
    if (codec)
        codec->clear();
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Asked for while the buffer still stands at its start. The reader is given no format name, so
    // the content decides. Of an animated picture only the first frame is read.
    const QByteArray format = reader.format();
    QImage image = reader.read();
    if (!image.isNull() && codec)
        *codec = format;
    return image;
}

// Whether a source was given is remembered apart from the source itself: a widget without one
// writes into itself, while one whose source offers no field at the moment drops the write.
DBImage::DBImage(Data::DataSource *source, const QString &fieldName, QWidget *parent)
    : QWidget(parent), m_source(source), m_fieldName(fieldName), m_zoom(new QSlider(Qt::Horizontal, this)), m_bound(source != nullptr)
{
    setMinimumSize(120, 90);
    setFocusPolicy(Qt::StrongFocus);
    m_zoom->setObjectName(QStringLiteral("ZoomTrackBar"));
    m_zoom->setRange(10, 400);
    m_zoom->setValue(100);
    m_zoom->setVisible(false);
    connect(m_zoom, &QSlider::valueChanged, this, qOverload<>(&QWidget::update));
    if (source)
        connect(source, &Data::DataSource::dataChange, this, [this](Data::DataSource *, Data::Field *changed) { fieldChanged(changed); });
    // Shows the current row at once, without waiting for the source's next signal.
    fieldChanged(nullptr);
}

void DBImage::setFieldName(const QString &fieldName)
{
    m_fieldName = fieldName;
    fieldChanged(nullptr);
}

// Null without a source, a dataset, an open dataset or a field of that name; callers take it as
// nothing to show and nowhere to write.
Data::Field *DBImage::field() const
{
    Data::Dataset *dataset = m_source ? m_source->dataSet() : nullptr;
    return dataset && dataset->isActive() ? dataset->findField(m_fieldName) : nullptr;
}

void DBImage::fieldChanged(Data::Field *changed)
{
    // Null stands for a change of more than one field, such as another row, and is always shown. A
    // change of some other field is skipped, which saves decoding the picture again.
    if (changed && changed->fieldName().compare(m_fieldName, Qt::CaseInsensitive) != 0)
        return;
    const Data::Field *f = field();
    // An empty dataset that is only browsed has no row to read. One in another state, such as
    // inserting its first record, has a row although it still counts as empty.
    const bool hasRow = f && !(f->dataSet()->isEmpty() && f->dataSet()->state() == Data::DatasetState::Browse);
    showBytes(hasRow && !f->isNull() ? f->asBytes() : QByteArray());
}

void DBImage::showBytes(const QByteArray &bytes)
{
    // Bytes that cannot be decoded are kept beside a null picture: Delete and Save As go by the
    // bytes and stay enabled, Copy and Edit go by the picture and do not.
    m_bytes = bytes;
    m_picture = ReadPicture(bytes, &m_codec);
    update();
    emit pictureChanged();
}

void DBImage::writeField(const QByteArray &bytes)
{
    if (!m_bound) {
        showBytes(bytes);
        return;
    }
    Data::Field *f = field();
    if (!f)
        return;
    Data::Dataset *dataset = f->dataSet();
    // A record being edited or inserted already takes the value; only a browsed one has to be put
    // into edit first.
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
    Data::Field *target = dataset->fieldByName(m_fieldName);
    // No picture is stored as a null field, not as a value of no length.
    if (bytes.isEmpty())
        target->clear();
    else
        target->setValue(bytes);
}

void DBImage::assignBytes(const QByteArray &bytes)
{
    // Checked before the write, so a refusal leaves the record as it was. Empty bytes are refused
    // too; clear() is the way to remove a picture.
    if (ReadPicture(bytes).isNull())
        throw VdError(QStringLiteral("The data is not a picture that can be read."));
    writeField(bytes);
    emit pictureAssigned();
}

// For a widget without a source: empty bytes remove the picture, and pictureAssigned is not
// emitted. With a source, readable bytes change nothing, as the field decides what is shown.
void DBImage::setPictureBytes(const QByteArray &bytes)
{
    if (!bytes.isEmpty() && ReadPicture(bytes).isNull())
        throw VdError(QStringLiteral("The data is not a picture that can be read."));
    if (!m_bound)
        showBytes(bytes);
}

void DBImage::setEmptyText(const QString &text)
{
    m_emptyText = text;
    update();
}

void DBImage::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw VdError(QStringLiteral("Cannot open the file \"%1\": %2").arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray bytes = file.readAll();
    if (ReadPicture(bytes).isNull())
        throw VdError(QStringLiteral("The file \"%1\" is not a picture that can be read.").arg(QDir::toNativeSeparators(path)));
    // The file's own bytes are stored, not the decoded image encoded again, so a JPEG loses no
    // quality.
    writeField(bytes);
    emit pictureAssigned();
}

bool DBImage::loadFromFileDialog()
{
    FileDialog dialog(FileDialog::Mode::Open, QStringLiteral("OpenPictureDialog"), this);
    dialog.setTitle(QStringLiteral("Load Image"));
    dialog.setFilter(pictureFilter);
    if (!dialog.execute(window()))
        return false;
    loadFromFile(dialog.fileName());
    return true;
}

// False when there is no picture or the dialog is cancelled. OK encodes and writes the picture
// again even if no tool was used.
bool DBImage::editImage()
{
    if (m_picture.isNull())
        return false;
    const QImage edited = runPictureEditor(window(), m_picture);
    if (edited.isNull())
        return false;
    writeField(encode(edited, m_codec));
    return true;
}

void DBImage::clear()
{
    writeField(QByteArray());
}

void DBImage::setFitMode(ImageFitMode mode)
{
    m_fitMode = mode;
    update();
}

bool DBImage::isZoomTrackBarVisible() const
{
    // Asks for the bar's own setting: isVisible() would be false as long as the window around it
    // is not shown.
    return !m_zoom->isHidden();
}

void DBImage::setZoomTrackBarVisible(bool visible)
{
    m_zoom->setVisible(visible);
    placeTrackBar();
}

int DBImage::zoom() const
{
    return m_zoom->value();
}

// The bar lies over the picture in no layout, so it is placed by hand at each resize. It is 160
// wide at most: a widget 120 wide gives it 112.
void DBImage::placeTrackBar()
{
    const int height = m_zoom->sizeHint().height();
    m_zoom->setGeometry(4, this->height() - height - 2, qMin(160, width() - 8), height);
}

void DBImage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeTrackBar();
}

// Where the picture is drawn, which may reach beyond the widget. With an area of 200 by 100, a 50
// by 50 picture stays that size in Proportional, which only shrinks, becomes 100 by 100 in Fit and
// 200 by 200 in Fill, and 75 by 75 in Normal at zoom 150. The zoom counts in Normal alone.
QRectF DBImage::pictureRect() const
{
    const QRectF area = rect().adjusted(2, 2, -2, -2);
    const QSizeF natural = m_picture.size();
    QSizeF size = natural;
    switch (m_fitMode) {
    case ImageFitMode::Normal:
        size = natural * (zoom() / 100.0);
        break;
    case ImageFitMode::Stretch:
        return area;
    case ImageFitMode::Proportional:
        if (natural.width() > area.width() || natural.height() > area.height())
            size = natural.scaled(area.size(), Qt::KeepAspectRatio);
        break;
    case ImageFitMode::Fit:
        size = natural.scaled(area.size(), Qt::KeepAspectRatio);
        break;
    case ImageFitMode::Fill:
        size = natural.scaled(area.size(), Qt::KeepAspectRatioByExpanding);
        break;
    }
    QRectF target(QPointF(), size);
    target.moveCenter(area.center());
    return target;
}

void DBImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // Also the case for bytes that could not be decoded, so the empty text stands for them too.
    if (m_picture.isNull()) {
        if (!m_emptyText.isEmpty()) {
            painter.setPen(palette().text().color());
            painter.drawText(rect().adjusted(6, 6, -6, -6), Qt::AlignCenter | Qt::TextWordWrap, m_emptyText);
        }
        return;
    }
    // Keeps a picture larger than the widget, as in Fill or at a high zoom, from painting over the
    // border.
    painter.setClipRect(rect().adjusted(1, 1, -1, -1));
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(pictureRect(), m_picture);
}

void DBImage::showContextMenu(const QPoint &localPosition)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ImagePopupMenu"));
    const bool hasPicture = !m_bytes.isEmpty();
    const bool writable = !m_bound || field() != nullptr;
    // An item whose bit is not set in m_menuItems is left out altogether; one that cannot be used
    // now is shown disabled. Every action runs through shownErrors.
    auto add = [&](ImageMenuItem item, const QString &caption, bool enabled, std::function<void()> run) {
        if (!(m_menuItems & int(item)))
            return;
        QAction *action = menu.addAction(caption);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [run] { shownErrors(run); });
    };
    const bool pastable = QApplication::clipboard()->mimeData() && QApplication::clipboard()->mimeData()->hasImage();
    add(ImageMenuItem::Cut, QStringLiteral("Cut"), hasPicture && writable, [this] {
        copyToClipboard();
        clear();
    });
    add(ImageMenuItem::Copy, QStringLiteral("Copy"), !m_picture.isNull(), [this] { copyToClipboard(); });
    add(ImageMenuItem::Paste, QStringLiteral("Paste"), pastable && writable, [this] { pasteFromClipboard(); });
    add(ImageMenuItem::Delete, QStringLiteral("Delete"), hasPicture && writable, [this] { clear(); });
    add(ImageMenuItem::Load, QStringLiteral("Load..."), writable, [this] { loadFromFileDialog(); });
    add(ImageMenuItem::Save, QStringLiteral("Save As..."), hasPicture, [this] { saveToFileDialog(); });
    add(ImageMenuItem::WebCam, QStringLiteral("Web Camera..."), writable && bool(m_webCam), [this] {
        if (m_webCam)
            m_webCam();
    });
    add(ImageMenuItem::Edit, QStringLiteral("Edit..."), !m_picture.isNull() && writable, [this] { editImage(); });
    if (!m_customCaption.isEmpty())
        add(ImageMenuItem::Custom, m_customCaption, true, [this] { emit customClick(); });
    menu.exec(mapToGlobal(localPosition));
}

void DBImage::contextMenuEvent(QContextMenuEvent *event)
{
    showContextMenu(event->pos());
}

void DBImage::copyToClipboard()
{
    if (!m_picture.isNull())
        QApplication::clipboard()->setImage(m_picture);
}

void DBImage::pasteFromClipboard()
{
    const QImage pasted = QApplication::clipboard()->image();
    if (pasted.isNull())
        return;
    // The clipboard hands over pixels and no encoded file, so they are stored as PNG, which loses
    // nothing.
    writeField(encode(pasted, QByteArrayLiteral("png")));
    emit pictureAssigned();
}

bool DBImage::saveToFileDialog()
{
    if (m_bytes.isEmpty())
        return false;
    FileDialog dialog(FileDialog::Mode::Save, QStringLiteral("SavePictureDialog"), this);
    dialog.setTitle(QStringLiteral("Save Image As"));
    dialog.setDefaultExt(m_codec.isEmpty() ? QStringLiteral("png") : QString::fromLatin1(m_codec));
    dialog.setFilter(pictureFilter);
    if (!dialog.execute(window()))
        return false;
    // Writes the bytes as they are held, without encoding them again; the format only suggests the
    // extension.
    Sys::WriteFileReplacing(dialog.fileName(), m_bytes);
    return true;
}

void DBImage::dragEnterEvent(QDragEnterEvent *event)
{
    // Decides by the number and kind of the URLs alone; whether the file exists and is a picture
    // is checked at the drop.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void DBImage::dropEvent(QDropEvent *event)
{
    // Only a drop of exactly one file that still exists is taken; a file that is no picture
    // leaves the record as it was and says so.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    const QString path = urls.first().toLocalFile().left(2048);
    if (!QFileInfo::exists(path))
        return;
    event->acceptProposedAction();
    shownErrors([this, &path] { loadFromFile(path); });
}

} // namespace Ui
