#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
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
    // A page's header title, also while the page shows.
    void setPageTitle(int index, const QString &title);
    QString pageTitle(int index) const { return m_titles.value(index); }
    int pageCount() const;
    QWidget *page(int index) const;
    int activePageIndex() const;
    // Changes the page, announcing it as Next and Back do.
    void setActivePageIndex(int index);

    QPushButton *button(Button kind) const;
    QPushButton *addCustomButton(const QString &caption);
    QPushButton *customButton(int index) const { return m_custom.value(index); }

    // A hidden page stays in the stack but is passed over by Back and Next (and is no first or
    // last page for the buttons); the program may still show it.
    void setPageVisible(int index, bool visible);
    // The index Back or Next would show: the nearest visible page before or after the active
    // one; -1 when there is none.
    int previousPageIndex() const;
    int nextPageIndex() const;

    // The information panel at the left of the buttons: one line of text for the user.
    void setInfoPanelCaption(const QString &caption);
    // The page titles above the pages.
    void setHeaderVisible(bool visible);

    // How a new page comes in: at once, fading in or sliding in from the side of the move.
    enum class Transition { None, Fade, Slide };
    Transition transition() const { return m_transition; }
    void setTransition(Transition transition) { m_transition = transition; }
    // Sizes the standard and custom buttons alike (0 leaves a size to the style).
    void setButtonSize(int width, int height);

    // A standard button that comes up as the page changes (Finish in the place Next had) takes
    // no tap for that many milliseconds, so that a second tap meant for the button before it
    // presses nothing; 0, the default, holds no button back. The button shows as disabled
    // meanwhile and then takes the state its owner gave it.
    void setTapGuardMs(int milliseconds);
    int tapGuardMs() const { return m_tapGuardMs; }
    // Whether the guard holds the button back now.
    bool isTapGuarded(Button kind) const;
    // Ends the guard at once, as its timer does when the time is over.
    void endTapGuard();

signals:
    // Before the page at newIndex is shown.
    void pageChanging(int newIndex);
    // After the page at index is shown, whatever made the change.
    void pageChanged(int index);
    // A standard button was clicked; setting handled keeps the wizard from acting on it.
    void buttonClick(Ui::WizardControl::Button kind, bool &handled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void clicked(Button kind);
    void updateButtons();
    QList<bool> shownButtons() const;
    void guardAppearedButtons(const QList<bool> &shownBefore);
    void animate(QWidget *page, bool forward);

    QLabel *m_title;
    QStackedWidget *m_pages;
    QHBoxLayout *m_customRow;
    QLabel *m_infoPanel;
    QWidget *m_headerLine;
    Transition m_transition = Transition::None;
    QList<bool> m_visible;
    int m_buttonWidth = 0;
    int m_buttonHeight = 0;
    QList<QString> m_titles;
    QList<QPushButton *> m_buttons;
    QList<QPushButton *> m_custom;
    // Each standard button sits alone in a holder: the guard disables the holder, so that the
    // button keeps the state its owner sets meanwhile.
    QList<QWidget *> m_holders;
    int m_tapGuardMs = 0;
    QTimer *m_tapGuard;
};

} // namespace Ui
