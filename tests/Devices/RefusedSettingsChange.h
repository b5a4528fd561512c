#pragma once

#include <QElapsedTimer>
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

// How the file refuses: a rule in the file against that change, or another program holding the
// file's write lock (a second connection inside BEGIN EXCLUSIVE) until it lets go.
enum class FileRefusal { Rule, HeldByAnotherProgram };

// How a refusal's box begins: for a Save or a New, and for a Delete, in its own words.
struct RefusalTold {
    QString saved, deleted;
    const QString &of(const RefusedSettingsChange &c) const { return QLatin1String(c.change) == QLatin1String("DELETE") ? deleted : saved; }
};

// The boxes of a device settings file's refusals, as a site reads them.
inline RefusalTold RefusalToldFor(const QString &subject, FileRefusal refusal)
{
    if (refusal == FileRefusal::HeldByAnotherProgram)
        return {QStringLiteral("The %1 file is in use by another program; nothing was saved. Try again.").arg(subject),
                QStringLiteral("The %1 file is in use by another program; nothing was deleted. Try again.").arg(subject)};
    return {QStringLiteral("The %1 could not be saved").arg(subject), QStringLiteral("The %1 could not be changed; nothing was deleted").arg(subject)};
}

// The road of such a change: told once (the box begins as `told` has it for the change), the
// window answering within a second, the file keeps what it had, the page shows what
// `shownMeanwhile` checks; once the file takes changes again, the same step stores it and nothing
// more is told. `exec` runs SQL on a second connection to the file, `stored` reads through that
// same connection.
inline void DriveRefusedSettingsChange(const RefusedSettingsChange &c, const DialogAnswerer &answerer, const RefusalTold &told,
                                       const std::function<QString(const QString &)> &stored,
                                       const std::function<void(const QString &)> &exec, FileRefusal refusal = FileRefusal::Rule)
{
    const bool held = refusal == FileRefusal::HeldByAnotherProgram;
    const QString was = stored(c.query);
    exec(held ? QStringLiteral("BEGIN EXCLUSIVE") : FileRefusesSql(c.table, c.change));
    const qsizetype before = answerer.texts().size();
    QElapsedTimer stall;
    stall.start();
    c.act();
    EXPECT_LT(stall.elapsed(), 1000) << "the window waited for the file";
    const QStringList shown = answerer.texts().mid(before);
    ASSERT_EQ(shown.size(), 1) << shown.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(shown.first().startsWith(told.of(c))) << shown.first().toStdString();
    EXPECT_EQ(stored(c.query).toStdString(), was.toStdString()) << "the file keeps what it had";
    c.shownMeanwhile();

    exec(held ? QStringLiteral("COMMIT") : FileTakesAgainSql(c.table, c.change));
    c.again();
    EXPECT_EQ(answerer.texts().mid(before + 1).join(QStringLiteral(" | ")).toStdString(), "") << "nothing more is told";
    EXPECT_EQ(stored(c.query).toStdString(), c.storedAfter.toStdString()) << "stored once the file takes it";
}
