#pragma once

#include <QLayout>
#include <QList>

namespace Ui {

// Lays its items out left to right and goes on in the next line when the width is used up,
// each line as high as its highest item.
class FlowLayout : public QLayout {
    Q_OBJECT
public:
    // A widget with this property set (true) takes less than its size hint, down to its least
    // width, before the items after it go on the next line: a record navigator shows its
    // pictures in place of its names rather than push the buttons beside it below.
    static const char *const ShrinksBeforeWrapping;

    explicit FlowLayout(QWidget *parent = nullptr);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool place) const;
    int gap() const;

    QList<QLayoutItem *> m_items;
};

} // namespace Ui
