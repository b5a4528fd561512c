#pragma once

#include <QLabel>
#include <QStringList>

// A label that shows the program's inline markup as rich text. A link with a target opens the
// target through the desktop (browser, mail program, the help); a target-less [URL] link is the
// owner's to handle, through ownerLinkActivated.
namespace Ui {

class MarkupLabel : public QLabel {
    Q_OBJECT
public:
    explicit MarkupLabel(QWidget *parent = nullptr);
    explicit MarkupLabel(const QString &markup, QWidget *parent = nullptr);

    QString markup() const { return m_markup; }
    void setMarkup(const QString &markup);
    // Markup whose [URL=path] links name files the owner wrote or chose itself: they open through
    // the desktop, where an ordinary link would refuse a local path.
    void setMarkupWithFileLinks(const QString &markup);
    // Opens the n-th file link set by setMarkupWithFileLinks.
    void openFileLink(int index) const;

    // Opens a link's target through the desktop, when it may be opened (LinkTargetUrl); says so
    // in a message when no program could open it.
    static void openTarget(const QString &target, QObject *context);

signals:
    void ownerLinkActivated(int index, const QString &text);

private:
    void activateLink(const QString &href);

    QString m_markup;
    QStringList m_ownerLinks;
    QStringList m_fileLinks;
};

} // namespace Ui
