#pragma once

#include <QAction>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "MasterData/Editors/Base/FrameEditor.h"
#include "Platform/Data/Dataset/Field.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"
#include "TicketEditors/ShownFieldRows.h"

// An editor's list searched key by key for a text none of its rows holds, with the inspector
// shown beside it: at each key the inspector keeps the caption of `keyField` but shows no value
// of the hidden row and is greyed, a value typed into `typedField` changes nothing, and each
// grid of the row's details shows none of them; with the search taken back the row, its details
// and the typing are back. The faults in the user's words, each led by `place`. An editor whose
// inspector shows no rows (the customers') is given no `keyField`: its details alone are checked.
inline QStringList RowTheSearchHidesFaults(const QString &place, TFrameEditor *editor, Ui::GridTableView *list, const QString &keyField,
                                            const QString &typedField, const QList<Ui::GridTableView *> &details = {})
{
    QStringList faults;
    const bool inspected = !keyField.isEmpty();
    if (inspected && !editor->ActionLayoutVisibleInspector->isChecked())
        editor->ActionLayoutVisibleInspector->trigger();
    Ui::VerticalGrid *inspector = editor->cxDBVerticalGridFrameEditor;
    Data::Dataset *rows = list->dataSet();
    if (!rows || rows->recordCount() == 0)
        return {place + QStringLiteral(" | the list shows no row")};
    const QString shownKey = inspected ? InspectorRowOf(inspector, keyField).text : QString();
    if (inspected && shownKey.isEmpty())
        return {place + QStringLiteral(" | the inspector shows no %1 of the row in focus").arg(keyField)};
    // The editor's layout settles first: a cell opened meanwhile closes as the layout is done.
    QApplication::processEvents();
    // The typing reaches the row shown: the check below would pass on an inspector taking none.
    if (inspected && (!TypeIntoInspector(inspector, typedField, QStringLiteral("Typed over"))
                      || rows->fieldByName(typedField)->asString() != "Typed over"))
        faults << place + QStringLiteral(" | the inspector takes no typing into %1 of the row shown").arg(typedField);
    if (rows->state() != Data::DatasetState::Browse)
        rows->cancel();
    const QVariant kept = inspected ? rows->fieldByName(typedField)->value() : QVariant();
    QList<int> detailRows;
    for (const Ui::GridTableView *view : details) {
        detailRows << view->visibleRowCount();
        if (detailRows.last() == 0)
            faults << place + QStringLiteral(" | %1 lists no row of the row in focus to hide").arg(view->objectName());
    }
    list->showFindPanel();
    QLineEdit *search = nullptr;
    (void)QTest::qWaitFor([&] {
        const QWidget *panel = list->findChild<QWidget *>(QStringLiteral("FindPanel"));
        return panel && (search = panel->findChild<QLineEdit *>()) != nullptr && search->isVisible();
    }, 3000);
    if (!search)
        return {place + QStringLiteral(" | no search field shown")};
    for (const QChar key : QStringLiteral("zq~")) {
        search->setFocus();
        QTest::keyClicks(search, QString(key));
        const QString at = QStringLiteral("%1, \"%2\"").arg(place, search->text());
        if (inspected && !QTest::qWaitFor([&] { return !inspector->isEnabled(); }, 3000))
            faults << at + QStringLiteral(" | the inspector is not greyed with its row hidden");
        const InspectorRowText row = inspected ? InspectorRowOf(inspector, keyField) : InspectorRowText{};
        if (inspected && (row.caption.isEmpty() || !row.text.isEmpty()))
            faults << at + QStringLiteral(" | the inspector reads \"%1: %2\" of the hidden row").arg(row.caption, row.text);
        for (const Ui::GridTableView *view : details)
            if (!QTest::qWaitFor([&] { return view->visibleRowCount() == 0 && !view->table()->isEnabled(); }, 3000))
                faults << at + QStringLiteral(" | %1 shows %2 rows of the hidden row").arg(view->objectName()).arg(view->visibleRowCount());
    }
    if (inspected)
        TypeIntoInspector(inspector, typedField, QStringLiteral("Typed over"));
    if ((inspected && rows->fieldByName(typedField)->value() != kept) || rows->state() != Data::DatasetState::Browse)
        faults << place + QStringLiteral(" | typing into the greyed inspector changed the hidden row's %1 to \"%2\"")
                              .arg(typedField, rows->fieldByName(typedField)->asString());
    while (!search->text().isEmpty())
        QTest::keyClick(search, Qt::Key_Backspace);
    if (inspected && !QTest::qWaitFor([&] { return inspector->isEnabled() && InspectorRowOf(inspector, keyField).text == shownKey; }, 3000))
        faults << place + QStringLiteral(" | the row found again reads \"%1\" in the inspector, not \"%2\"")
                              .arg(InspectorRowOf(inspector, keyField).text, shownKey);
    for (int i = 0; i < details.size(); ++i)
        if (details[i]->visibleRowCount() != detailRows[i])
            faults << place + QStringLiteral(" | %1 shows %2 rows of the row found again, not %3")
                                  .arg(details[i]->objectName())
                                  .arg(details[i]->visibleRowCount())
                                  .arg(detailRows[i]);
    return faults;
}
