/*
 * Checks the helpers that size lookup list columns and edit controls from a field's display width,
 * and those that find the data source or controller behind a grid view. The width tests share a
 * lookup item over an in-memory list and a global average character width, which turns characters
 * into pixels for the list columns.
 */
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include "Grids/QGridHelpers.h"
#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/MemTable.h"
#include "Platform/Ui/DataControls/EditRepository.h"
#include "Platform/Ui/Grid/GridLayoutView.h"
#include "Platform/Ui/Grid/Table/GridTableView.h"

namespace {

// A lookup item over a list with a 60-character name, a 10-character code and a number.
class LookupWidthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.addFieldDef(QStringLiteral("name"), Data::FieldType::String, 60);
        list.addFieldDef(QStringLiteral("code"), Data::FieldType::String, 10);
        list.addFieldDef(QStringLiteral("weight"), Data::FieldType::Integer);
        list.open();
        item->listSource = &source;
        for (const char *name : {"name", "code", "weight"})
            item->listColumns << Ui::EditRepositoryItem::ListColumn{QString::fromLatin1(name), 33};
        // The column helpers multiply by this global, so a fixed 7 keeps the results independent
        // of fonts. TearDown puts back 0, which counts as not measured.
        GridAverageCharWidth = 7;
    }
    void TearDown() override { GridAverageCharWidth = 0; }

    int width(const char *column) { return item->findListColumn(QString::fromLatin1(column))->width; }

    // The source takes the address of list, and item comes from repository, so each pair must keep
    // this declaration order.
    Data::MemTable list;
    Data::DataSource source{&list};
    Ui::EditRepository repository;
    Ui::EditRepositoryItem *item = repository.createItem(Ui::EditRepositoryItem::Kind::LookupComboBox, QStringLiteral("item"));
};

struct WidthCase {
    const char *field;
    int largest;
    int averageChar;
    int expected;
};

TEST_F(LookupWidthTest, ListColumnsTakeTheSmallerOfDisplayAndLargestWidth)
{
    const WidthCase cases[] = {
        {"name", 24, 7, 24 * 7}, // display width 60, at most 24
        {"code", 24, 7, 10 * 7}, // display width 10
        {"weight", 24, 7, 33},   // not a text field: unchanged
        {"name", 24, 0, 33},     // the character width is not measured yet: unchanged
    };
    for (const WidthCase &c : cases) {
        SCOPED_TRACE(c.field);
        // Each case starts again from 33, so an expected 33 proves that the helper left the width
        // alone.
        item->findListColumn(QString::fromLatin1(c.field))->width = 33;
        GridAverageCharWidth = c.averageChar;
        SetLookupListColumnWidth(item, QString::fromLatin1(c.field), c.largest);
        EXPECT_EQ(width(c.field), c.expected);
    }
}

TEST_F(LookupWidthTest, AnItemWithoutTheColumnOrTheFieldIsLeftAsItIs)
{
    SetLookupListColumnWidth(item, QStringLiteral("no_such_field"), 24);
    // Index 1 is code. The list still has that field, so the call by field finds the field but no
    // column to size.
    item->listColumns.removeAt(1);
    SetLookupListColumnWidthByField(item, list.findField(QStringLiteral("code")), 24);
    for (const Ui::EditRepositoryItem::ListColumn &column : item->listColumns)
        EXPECT_EQ(column.width, 33);
    item->listSource = nullptr;
    SetLookupListColumnWidth(item, QStringLiteral("name"), 24);
    EXPECT_EQ(width("name"), 33);
    // A null item must simply be ignored; the call has no result to compare.
    SetLookupListColumnWidth(nullptr, QStringLiteral("name"), 24);
}

TEST_F(LookupWidthTest, AControlTakesTheFieldWidthPlusTwoCharactersOfItsParentsFont)
{
    QWidget parent;
    auto *edit = new QLineEdit(&parent);
    edit->resize(50, 20);
    const int charWidth = QFontMetrics(parent.font()).averageCharWidth();
    // The smaller of 60 and 40, plus 2, gives 42 characters of the parent's font.
    SetControlWidthForField(edit, list.findField(QStringLiteral("name")), 40);
    EXPECT_EQ(edit->width(), 42 * charWidth);
    // An integer field changes nothing, so the width set by the call above remains.
    SetControlWidthForField(edit, list.findField(QStringLiteral("weight")), 40);
    EXPECT_EQ(edit->width(), 42 * charWidth);
}

TEST(GridViewLookupTest, ViewHelpersAcceptAnythingAndAnswerOnlyForViews)
{
    Data::MemTable table;
    Data::DataSource source(&table);
    Ui::GridTableView view;
    view.setDataSource(&source);
    Ui::GridLayoutView cards(Ui::GridLayoutView::Kind::Card);
    cards.setDataSource(&source);
    QObject other;
    EXPECT_EQ(GetGridViewDataSource(&view), &source);
    EXPECT_EQ(GetGridViewDataSource(&cards), &source);
    EXPECT_EQ(GetGridViewDataSource(&other), nullptr);
    EXPECT_EQ(GetGridViewDataSource(nullptr), nullptr);
    // The view is its own controller, but only while it has a data source, as the unbound view
    // below shows.
    EXPECT_EQ(GetDBDataController(&view), &view);
    Ui::GridTableView unbound;
    EXPECT_EQ(GetDBDataController(&unbound), nullptr);
    ApplyGridBestFit(nullptr);
    ApplyGridBestFit(&other);
}

} // namespace
