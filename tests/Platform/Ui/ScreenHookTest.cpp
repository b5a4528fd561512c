#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "Platform/Ui/Core/ScreenHook.h"

namespace {

struct Choice {
    bool accepted = false;
    QStringList selected;
};
// Hooks of their own, so that nothing the program installs answers here.
using AskName = Ui::ScreenHook<struct AskNameTag, bool(QString &)>;
using Choose = Ui::ScreenHook<struct ChooseTag, Choice(const QStringList &, bool)>;
using Show = Ui::ScreenHook<struct ShowTag, void(int)>;

TEST(ScreenHook, NothingInstalledShowsNothingAndGivesTheEmptyResult)
{
    QString name = QStringLiteral("kept");
    EXPECT_FALSE(AskName::call(name));
    EXPECT_EQ(name, QStringLiteral("kept"));
    const Choice choice = Choose::call({QStringLiteral("a")}, true);
    EXPECT_FALSE(choice.accepted);
    EXPECT_TRUE(choice.selected.isEmpty());
    Show::call(1);
}

TEST(ScreenHook, TheInstalledScreenGetsTheCallersObjectsAndGivesItsAnswer)
{
    AskName::install([](QString &name) {
        name += QStringLiteral(" typed");
        return true;
    });
    QString name = QStringLiteral("user");
    EXPECT_TRUE(AskName::call(name));
    // The caller's own string, not a copy, is what the screen changed.
    EXPECT_EQ(name, QStringLiteral("user typed"));

    Choose::install([](const QStringList &offered, bool several) { return Choice{true, several ? offered : offered.mid(0, 1)}; });
    EXPECT_EQ(Choose::call({QStringLiteral("a"), QStringLiteral("b")}, false).selected, QStringList{QStringLiteral("a")});

    // A hook of another tag with the same signature is its own.
    using AskOther = Ui::ScreenHook<struct AskOtherTag, bool(QString &)>;
    EXPECT_FALSE(AskOther::call(name));

    AskName::install(nullptr);
    Choose::install(nullptr);
    EXPECT_FALSE(AskName::call(name));
}

} // namespace
