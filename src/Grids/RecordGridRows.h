#pragma once

// Shared pieces of the per-table inspector set-ups: cells of multi-editor rows, the lookup
// cache's items and the groups of rows that several tables show alike.
#include <initializer_list>

#include "Database/Lookups/DMLookupTables.h"
#include "Grids/InitVerticalGrid.h"
#include "Helper/Services/DMSystem.h"

namespace InspectorRows {

using Cell = Ui::VerticalGridRow::Cell;

// No skin controller is in use, so the inspectors take the system module's styles.
inline bool UseSkins()
{
    return false;
}

inline Ui::RowStyle styleOf(const TDMSystem::VGridStyle &style)
{
    return Ui::RowStyle{style.Color, style.TextColor};
}

// The information style that rows of computed values take when no skin is in use.
inline Ui::RowStyle infoStyle()
{
    return UseSkins() ? Ui::RowStyle() : styleOf(GetDMSystem()->cxStyleVGridInfo);
}

inline Cell cell(const QString &fieldName, Ui::EditRepositoryItem *item = nullptr)
{
    Cell c;
    c.fieldName = fieldName;
    c.repositoryItem = item;
    c.hasEditor = item != nullptr;
    return c;
}

inline Cell withEditor(Cell c, Ui::EditPropertiesClass editClass)
{
    c.properties.editClass = editClass;
    c.hasEditor = true;
    return c;
}

inline Cell readOnly(Cell c)
{
    c.properties.editing = false;
    c.properties.focusing = false;
    return c;
}

inline Cell checkCell(const QString &fieldName, const QString &caption = {})
{
    Cell c = withEditor(cell(fieldName), Ui::EditPropertiesClass::CheckBox);
    c.properties.allowGrayed = false;
    c.properties.immediatePost = true;
    c.properties.valueChecked = 1;
    c.properties.valueUnchecked = 0;
    c.caption = caption;
    return c;
}

inline Cell hinted(Cell c, const QString &hint)
{
    c.hint = hint;
    return c;
}

inline Cell unfocusable(Cell c)
{
    c.properties.focusing = false;
    return c;
}

inline Cell buttonsAlways(Cell c)
{
    c.properties.showEditButtons = true;
    return c;
}

inline Ui::EditRepositoryItem *cached(Ui::EditRepositoryItem *TDMLookupTables::*member)
{
    return DMLookupTables ? DMLookupTables->*member : nullptr;
}

inline QObject *orderModuleOf(QObject *truck)
{
    for (QObject *child : truck->children())
        if (child->inherits("TDMOrder"))
            return child;
    return nullptr;
}

inline void addTicketPrintingChecks(VerticalGridSetup &setup, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        setup.checkBox(QString::fromLatin1(name));
}

inline void addLocationRows(VerticalGridSetup &setup)
{
    setup.category(QStringLiteral("Location"));
    setup.text(QStringLiteral("location_latitude"));
    setup.text(QStringLiteral("location_longitude"));
}

// "Ticket Format", then "PDF Writer" and "Location", as customers and orders show them.
inline void addPdfWriterRows(VerticalGridSetup &setup)
{
    setup.category(QStringLiteral("PDF Writer"));
    setup.checkBox(QStringLiteral("pdf_write"));
    setup.checkBox(QStringLiteral("pdf_open"));
    setup.text(QStringLiteral("pdf_folder"));
    setup.text(QStringLiteral("pdf_file_name_format"));
    addLocationRows(setup);
}

} // namespace InspectorRows
