#pragma once

#include <QFont>
#include <QObject>

class QWidget;

// A font dialog kept as a component: it remembers the last chosen font.
namespace Ui {

class FontDialog : public QObject {
    Q_OBJECT
    Q_PROPERTY(QFont Font READ font WRITE setFont)
public:
    FontDialog(const QString &name, const QFont &font, QObject *parent);

    QFont font() const { return m_font; }
    void setFont(const QFont &font) { m_font = font; }

    // Shows the dialog starting with the font; true when the user chose one, which becomes Font.
    bool execute(QWidget *parent = nullptr);

private:
    QFont m_font;
};

} // namespace Ui
