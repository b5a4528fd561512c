#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

// Shows one picture of a list, chosen by index, scaled to fit and centred. A press is handed
// to the owner with its button and position; the picture changes only when the index is set.
namespace Ui {

class ImageSlider : public QWidget {
    Q_OBJECT
public:
    explicit ImageSlider(QWidget *parent = nullptr);

    void setImages(const QList<QPixmap> &images);
    int count() const { return int(m_images.size()); }
    int itemIndex() const { return m_index; }
    // Signals changed when the index differs from the current one, also when set from code.
    void setItemIndex(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {24, 24}; }

signals:
    void changed(int index);
    void pressed(Qt::MouseButton button, const QPoint &position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QList<QPixmap> m_images;
    int m_index = -1;
};

} // namespace Ui
