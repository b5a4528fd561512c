#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QHBoxLayout;

namespace Ui {

// A wizard inside a screen (not a dialog): titled pages on a stack, the buttons Back, Next,
// Finish, Help and Cancel at the bottom right and custom buttons at the left. Every change of
// the page, by a button or by the program, is announced before the page shows; every click of
// a standard button is announced first and does its own work only when nobody handled it.
class WizardControl : public QWidget {
    Q_OBJECT
public:
    enum class Button { Back, Next, Finish, Help, Cancel };

    explicit WizardControl(QWidget *parent = nullptr);

    // Adds a page with its header title; returns its index.
    int addPage(QWidget *page, const QString &title);
    int pageCount() const;
    QWidget *page(int index) const;
    int activePageIndex() const;
    // Changes the page, announcing it as Next and Back do.
    void setActivePageIndex(int index);

    QPushButton *button(Button kind) const;
    QPushButton *addCustomButton(const QString &caption);
    QPushButton *customButton(int index) const { return m_custom.value(index); }

signals:
    // Before the page at newIndex is shown.
    void pageChanging(int newIndex);
    // A standard button was clicked; setting handled keeps the wizard from acting on it.
    void buttonClick(Ui::WizardControl::Button kind, bool &handled);

private:
    void clicked(Button kind);
    void updateButtons();

    QLabel *m_title;
    QStackedWidget *m_pages;
    QHBoxLayout *m_customRow;
    QList<QString> m_titles;
    QList<QPushButton *> m_buttons;
    QList<QPushButton *> m_custom;
};

} // namespace Ui
