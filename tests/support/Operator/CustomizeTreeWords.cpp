/*
 * Opens a layout customisation dialog through its action, reads the tree of entries in it and
 * checks that they read as words for the site rather than as internal names. The reading functions
 * share one traversal, which takes the first tree widget in the dialog, and use the text and the
 * object kept in column 0 of each node. A null dialog gives empty lists, not a crash.
 */
#include "support/Operator/CustomizeTreeWords.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QRegularExpression>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>

#include "Shell/FrameLayout.h"
#include "support/Operator/ScreenPicture.h"

namespace CustomizeTreeWords {
namespace {

// The customisation form keeps the item of each entry beside its text.
QString itemNameOf(const QTreeWidgetItem *node)
{
    const QObject *item = node->data(0, Qt::UserRole).value<QObject *>();
    return item ? item->objectName() : QString();
}

// "TicketInbound" is caught by the small letter followed by a capital, while "Ticket inbound"
// passes because of its space, and "PDF" because it has no small letter. An entry that merely
// repeats its object's name is caught too, even if it is a plain word.
bool readsLikeInternalName(const QString &text, const QString &itemName)
{
    static const QRegularExpression controlKindPrefix(QStringLiteral("^(dx|cx|frx)[A-Z0-9_]"));
    // One word run together from several, as the program's names are ("TicketInbound").
    static const QRegularExpression wordsRunTogether(QStringLiteral("^[A-Za-z0-9_]*[a-z][A-Z][A-Za-z0-9_]*$"));
    const QString shown = text.trimmed();
    return shown.isEmpty() || shown == itemName || controlKindPrefix.match(shown).hasMatch() ||
           wordsRunTogether.match(shown).hasMatch() ||
           shown.contains(QLatin1String("LayoutItem"), Qt::CaseInsensitive) ||
           shown.contains(QLatin1String("LayoutGroup"), Qt::CaseInsensitive);
}

void walk(const QDialog *form, const std::function<void(const QTreeWidgetItem *)> &visit)
{
    const auto *tree = form ? form->findChild<QTreeWidget *>() : nullptr;
    if (!tree)
        return;
    // A std::function, because the lambda has to call itself. Each node is visited before its
    // children, so lists come out in the tree's order from top to bottom; the invisible root is
    // not visited.
    std::function<void(const QTreeWidgetItem *)> down = [&](const QTreeWidgetItem *parent) {
        for (int i = 0; i < parent->childCount(); ++i) {
            visit(parent->child(i));
            down(parent->child(i));
        }
    };
    down(tree->invisibleRootItem());
}

} // namespace

QDialog *openCustomizeWindow(TFrameLayout *screen)
{
    // Triggering a checkable action toggles it, so one that is already checked must be left alone
    // or customisation would be switched off.
    if (!screen->ActionLayoutAllowCustomization->isChecked())
        screen->ActionLayoutAllowCustomization->trigger();
    return openCustomizeWindow(screen->ActionLayoutCustomize);
}

QDialog *openCustomizeWindow(QAction *customize)
{
    // Triggering a disabled action does nothing, and the search below could then return a form
    // that was open before.
    if (!customize || !customize->isEnabled())
        return nullptr;
    customize->trigger();
    QApplication::processEvents();
    // The action does not hand back its dialog, so it is looked up by object name; hidden forms of
    // that name are passed over.
    for (QWidget *widget : QApplication::allWidgets()) {
        auto *form = qobject_cast<QDialog *>(widget);
        if (form && form->isVisible() && form->objectName() == QLatin1String("LayoutCustomizationForm"))
            return form;
    }
    return nullptr;
}

void showEntry(QDialog *form, const QString &entry)
{
    auto *tree = form ? form->findChild<QTreeWidget *>() : nullptr;
    if (!tree)
        return;
    // The form is made nearly as high as the screen, so that more entries fit into the picture.
    if (const QScreen *screen = form->screen())
        form->resize(form->width() + 60, screen->availableGeometry().height() - 60);
    // The whole text must match, at any depth; of several matches the first is shown.
    const QList<QTreeWidgetItem *> found = tree->findItems(entry, Qt::MatchExactly | Qt::MatchRecursive);
    if (found.isEmpty())
        return;
    tree->setCurrentItem(found.constFirst());
    tree->scrollToItem(found.constFirst(), QAbstractItemView::PositionAtCenter);
}

void keepScreenshot(const QString &fileName)
{
    KeepScreenPicture(fileName, 1500);
}

QStringList internalLookingEntries(const QDialog *form)
{
    QStringList found;
    walk(form, [&](const QTreeWidgetItem *node) {
        const QString name = itemNameOf(node);
        if (readsLikeInternalName(node->text(0), name))
            found.append(QStringLiteral("\"%1\" [%2]").arg(node->text(0), name));
    });
    return found;
}

QStringList entries(const QDialog *form)
{
    QStringList all;
    walk(form, [&](const QTreeWidgetItem *node) { all.append(node->text(0)); });
    return all;
}

// Returns object names, not texts: two entries with the same words give two names, and an entry
// without an object gives an empty one.
QStringList itemsReading(const QDialog *form, const QString &words)
{
    QStringList found;
    walk(form, [&](const QTreeWidgetItem *node) {
        if (node->text(0) == words)
            found.append(itemNameOf(node));
    });
    return found;
}

void expectSiteWords(QDialog *form, const QStringList &named, const QString &screenshot)
{
    const QStringList all = entries(form);
    // Without this check a missing form would pass the test for internal names, as its list is
    // empty. The checks are EXPECT, not ASSERT, so the screenshot is still taken after a failure.
    EXPECT_FALSE(all.isEmpty());
    for (const QString &entry : named)
        EXPECT_TRUE(all.contains(entry)) << entry.toStdString() << " is not among: " << all.join(QStringLiteral(", ")).toStdString();
    const QStringList internal = internalLookingEntries(form);
    EXPECT_TRUE(internal.isEmpty()) << internal.join(QLatin1Char('\n')).toStdString();
    if (!named.isEmpty())
        showEntry(form, named.constFirst());
    keepScreenshot(screenshot);
}

} // namespace CustomizeTreeWords
