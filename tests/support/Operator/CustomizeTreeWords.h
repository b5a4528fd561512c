#pragma once

#include <QString>
#include <QStringList>

class QAction;
class QDialog;
class TFrameLayout;

// What a user reads in a layout's Customize window. Every entry of its tree names an item of the
// screen in the site's words; an entry that reads like a name from the program's code (the
// item's own name, a name of the control kinds, "LayoutItem"/"LayoutGroup" inside it, words
// run together as names are, or nothing at all) is one the user cannot tell apart from the others.
namespace CustomizeTreeWords {

// Opens the screen's Customize window as its options menu does, ticking Allow Customization
// first where it is not; the window, or none when the screen offers none.
QDialog *openCustomizeWindow(TFrameLayout *screen);
// Opens the Customize window that action of a screen opens; the window shown, or none.
QDialog *openCustomizeWindow(QAction *customize);
// Scrolls the form's tree to that entry and selects it, the form as tall as the screen lets it,
// as a user looking for the entry does.
void showEntry(QDialog *form, const QString &entry);
// When the run asks for screenshots (VENDREL_SCREENSHOT_DIR), lets the windows paint and keeps a
// picture of the whole screen, the window manager's frames too, as that file name.
void keepScreenshot(const QString &fileName);
// Checks the open form as a test of a screen does: its tree lists entries, none of which reads
// like an internal name, among them the named ones (words the screen itself gave items whose
// controls show none); then shows the first named entry and keeps the screenshot the run asks for.
void expectSiteWords(QDialog *form, const QStringList &named, const QString &screenshot);
// The entries of the form's tree that read like internal names, each as "entry" [name],
// depth first; none when the form has no tree.
QStringList internalLookingEntries(const QDialog *form);
// Every entry of the form's tree, depth first (what the user reads, for a failure message).
QStringList entries(const QDialog *form);
// The names of the items whose entries read exactly those words, depth first: the words the tree
// falls back on for an item that says nothing ("Group") tell the user nothing of what it holds.
QStringList itemsReading(const QDialog *form, const QString &words);

} // namespace CustomizeTreeWords
