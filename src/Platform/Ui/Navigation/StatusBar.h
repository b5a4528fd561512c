#pragma once

#include <QLabel>
#include <QList>
#include <QStatusBar>

// A status bar of numbered panels: text panels of a set width (or stretching), a keyboard
// state panel and container panels that hold a control. A panel keeps its set width while the
// window has room and gives up to half of it on a narrow screen, so that the status bar never
// makes the window wider than the screen; its text is then shortened with an ellipsis.
namespace Ui {

class StatusTextPanel : public QLabel {
    Q_OBJECT
public:
    enum class Ellipsis { None, End, Path };
    explicit StatusTextPanel(QWidget *parent = nullptr);

    QString panelText() const { return m_text; }
    void setPanelText(const QString &text);
    void setEllipsis(Ellipsis ellipsis);
    // The width the panel takes while there is room; 0 leaves it to the text.
    void setPanelWidth(int width);
    QSize sizeHint() const override;
    // The width that shows the whole text with the panel's frame and margins.
    int wholeTextWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateShownText();
    void keepTextWhole();
    QString m_text;
    Ellipsis m_ellipsis = Ellipsis::End;
    int m_panelWidth = 0;
};

// Caps, Num and Scroll lock as far as the platform tells them, and insert or overwrite mode,
// which the panel follows from the Insert key of its window.
class KeyboardStatePanel : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardStatePanel(QWidget *parent = nullptr);
    bool isOverwrite() const { return m_overwrite; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateTexts();
    QLabel *m_caps;
    QLabel *m_num;
    QLabel *m_scroll;
    QLabel *m_insert;
    bool m_overwrite = false;
};

class StatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);

    KeyboardStatePanel *addKeyboardPanel();
    // A width of 0 lets the panel take the space that is left.
    StatusTextPanel *addTextPanel(int width, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter,
                                  StatusTextPanel::Ellipsis ellipsis = StatusTextPanel::Ellipsis::End);
    QWidget *addContainerPanel(int width, QWidget *control);
    // A note at the start of the bar that takes the room the other panels leave, never less than
    // minimumWidth: the panels that may make way do so for its whole text; a text longer than
    // the room then left ends in an ellipsis, whole in the tooltip, and never widens the bar or
    // its window. Hidden while it has no text.
    StatusTextPanel *addNotePanel(int minimumWidth);
    // The note's text (none hides it). The panels that make way do so before the bar is laid out
    // again, so that the note's room is never taken from the window's width.
    void setNoteText(const QString &text);
    // Shows the text panel of the index with the text, in the room of the panel of the other
    // index, which goes for as long; no text hides it and brings the other back. The panels
    // that make way do so before it shows: shown first, it would take its room from the
    // window's width and so take a maximised window out of its state.
    void showTextInPlaceOf(int index, const QString &text, int replacedIndex);

    int panelCount() const { return int(m_panels.size()); }
    QWidget *panel(int index) const { return m_panels.value(index); }
    StatusTextPanel *textPanel(int index) const { return qobject_cast<StatusTextPanel *>(panel(index)); }

    // The text panels that make way, first to last, where the bar is too narrow for every
    // panel's text (a small screen): such a panel goes whole, with its text in no other panel's
    // way, rather than showing a cut figure; it comes back when there is room again.
    void setGiveWayOrder(const QList<int> &panelIndexes);

protected:
    bool event(QEvent *event) override;

private:
    // The width the shown panels (and shownToo, if given) need for their whole texts, with the
    // bar's own room.
    int neededWidth(const QWidget *shownToo = nullptr) const;
    void giveWay();
    // The note's minimum: its whole text where the others' texts leave the room for it.
    void keepNoteWhole();

    QList<QWidget *> m_panels;
    StatusTextPanel *m_notePanel = nullptr;
    int m_noteMinimumWidth = 0;
    QList<int> m_giveWayOrder;
    QList<QWidget *> m_madeWay;
    bool m_givingWay = false;
    // A panel about to show, counted as shown while the others make way for it.
    const QWidget *m_comingPanel = nullptr;
};

} // namespace Ui
