#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

#include "support/Data/SettingsFileRefusals.h"
#include "support/Operator/Dialogs.h"

// One change a device page makes that its settings file refuses: what the user does, the same
// step again once the file takes changes, and what the page shows meanwhile.
struct RefusedSettingsChange {
    const char *name;
    const char *table, *change; // the refusal: the table and the kind of change ("INSERT", ...)
    std::function<void()> act, again;
    QString query;       // what the file holds, read back
    QString storedAfter; // what it holds once the same step went through again
    std::function<void()> shownMeanwhile;
};

// The road of such a change: told once (the box begins with `told`), the file keeps what it had,
// the page shows what `shownMeanwhile` checks; once the file takes changes again, the same step
// stores it and nothing more is told.
inline void DriveRefusedSettingsChange(const RefusedSettingsChange &c, const DialogAnswerer &answerer, const QString &told,
                                       const std::function<QString(const QString &)> &stored,
                                       const std::function<void(const QString &)> &exec)
{
    const QString was = stored(c.query);
    exec(FileRefusesSql(c.table, c.change));
    const qsizetype before = answerer.texts().size();
    c.act();
    const QStringList shown = answerer.texts().mid(before);
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.first().startsWith(told)) << shown.first().toStdString();
    EXPECT_EQ(stored(c.query).toStdString(), was.toStdString()) << "the file keeps what it had";
    c.shownMeanwhile();

    exec(FileTakesAgainSql(c.table, c.change));
    c.again();
    EXPECT_EQ(answerer.texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing more is told";
    EXPECT_EQ(stored(c.query).toStdString(), c.storedAfter.toStdString()) << "stored once the file takes it";
}
