#pragma once

#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QSlider;

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"

namespace Data {
class Field;
} // namespace Data

// A picture control bound to a blob field of a data source's current row. It shows the stored
// picture (any format the image readers know) in one of the fit modes, with a zoom track bar for
// the natural size; loading a file, pasting, dropping one file, editing and clearing write the
// field (the row goes into edit state first and is not posted). The picture keeps the bytes it
// was stored as, so a file's own format is what lands in the field. Made without a data source,
// the control holds its picture itself (setPictureBytes) and its menu works on that.
namespace Ui {

enum class ImageFitMode { Normal, Stretch, Proportional, Fit, Fill };

// The entries of the control's context menu. Edit (the picture editor) and Custom (one entry
// of the owner's, see setCustomMenuCaption) are offered only where they are asked for.
enum class ImageMenuItem { Cut = 0x01, Copy = 0x02, Paste = 0x04, Delete = 0x08, Load = 0x10, Save = 0x20, WebCam = 0x40,
                           Edit = 0x80, Custom = 0x100 };
using ImageMenuItems = int;
constexpr ImageMenuItems AllImageMenuItems = 0x7f;

class DBImage : public QWidget {
    Q_OBJECT
public:
    DBImage(Data::DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    QString fieldName() const { return m_fieldName; }
    // Binds the control to another field of its data source.
    void setFieldName(const QString &fieldName);
    Data::DataSource *dataSource() const { return m_source; }

    // The shown picture; null when the field is null or holds no picture.
    const QImage &picture() const { return m_picture; }
    // The bytes the picture is stored as, and the reader format that decoded them ("png",
    // "jpeg", ...); empty for no picture.
    const QByteArray &pictureBytes() const { return m_bytes; }
    QByteArray codec() const { return m_codec; }

    ImageFitMode fitMode() const { return m_fitMode; }
    void setFitMode(ImageFitMode mode);
    bool isZoomTrackBarVisible() const;
    void setZoomTrackBarVisible(bool visible);
    // The zoom of the natural size in percent.
    int zoom() const;

    // Whether one file dropped from outside the program is taken as the new picture.
    void setFileDropTarget(bool on) { setAcceptDrops(on); }

    ImageMenuItems menuItems() const { return m_menuItems; }
    void setMenuItems(ImageMenuItems items) { m_menuItems = items; }
    // Shows the context menu at a point of the control; returns when the menu has closed.
    void showContextMenu(const QPoint &localPosition);

    // Reads a file into the field; a file that is not a picture raises VdError and changes
    // nothing.
    void loadFromFile(const QString &path);
    // The load-from-file dialog, then loadFromFile; false when the user cancelled.
    bool loadFromFileDialog();
    // The control's own picture editor: turns and mirrors the picture; OK writes it back.
    bool editImage();
    // Puts the row into edit state and clears the field.
    void clear();
    // Writes the bytes of a picture into the field (edit state first); VdError for bytes that
    // are no picture.
    void assignBytes(const QByteArray &bytes);

    // A camera source for the "Web Camera" entry; without one the entry is disabled.
    void setWebCamHandler(std::function<void()> handler) { m_webCam = std::move(handler); }
    bool hasWebCamHandler() const { return bool(m_webCam); }

    // The owner's own menu entry (shown with ImageMenuItem::Custom); its click is customClick.
    QString customMenuCaption() const { return m_customCaption; }
    void setCustomMenuCaption(const QString &caption) { m_customCaption = caption; }

    // The picture of a control without a data source; VdError for bytes that are no picture.
    void setPictureBytes(const QByteArray &bytes);
    // The text shown in the empty control.
    void setEmptyText(const QString &text);
    QString emptyText() const { return m_emptyText; }

    // The control's save dialog, proposing the stored format; writes the stored bytes. False
    // when there was no picture or the user cancelled; Sys::FileWriteError when the file cannot
    // be written.
    bool saveToFileDialog();

    QSize sizeHint() const override { return {240, 180}; }

signals:
    // The shown picture changed (another row, a load, a clear).
    void pictureChanged();
    // A new picture was put in by the user or a camera: pasted, loaded (from the menu or a
    // drop) or assigned; it is in the field, and pictureChanged came first.
    void pictureAssigned();
    void customClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    Data::Field *field() const;
    void fieldChanged(Data::Field *changed);
    void showBytes(const QByteArray &bytes);
    void writeField(const QByteArray &bytes);
    QRectF pictureRect() const;
    void placeTrackBar();
    void copyToClipboard();
    void pasteFromClipboard();
    bool bound() const { return m_bound; }

    QPointer<Data::DataSource> m_source;
    QString m_fieldName;
    QImage m_picture;
    QByteArray m_bytes;
    QByteArray m_codec;
    ImageFitMode m_fitMode = ImageFitMode::Fit;
    QSlider *m_zoom;
    ImageMenuItems m_menuItems = AllImageMenuItems;
    std::function<void()> m_webCam;
    QString m_customCaption;
    QString m_emptyText;
    bool m_bound;
};

// Reads picture bytes; the format that decoded them goes to `codec`. A null image when the
// bytes are no picture.
QImage ReadPicture(const QByteArray &bytes, QByteArray *codec = nullptr);

} // namespace Ui
