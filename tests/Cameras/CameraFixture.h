/*
 * Gives each test a data folder of its own state and lets it write and read the camera file
 * directly through SQL, beside the module under test. The row helpers build on one another: an
 * HTTP camera starts a simulator, then stores its address as an ordinary row through the probe
 * connection. That connection is opened at first use and shared by reads and writes until it is
 * closed. A derived fixture that overrides the set-up or tear-down has to call these versions too.
 */
#pragma once

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantMap>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "Cameras/Data/DMRVMedia.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "support/Fakes/CameraSimulator.h"
#include "support/Data/DataFolder.h"

// A fresh data folder without camera or scale file, and a look into the camera file; on a
// fixture of the caller's choice (one with the database module, for example).
template <class Base = testing::Test>
class CameraFixtureOn : public Base {
protected:
    void SetUp() override
    {
        Base::SetUp();
        dataFolder = PrepareTestDataFolder();
        QFile::remove(cameraFile());
        QFile::remove(dataFolder + QStringLiteral("/scale-settings.sqlite"));
    }

    void TearDown() override
    {
        // The simulators and the probe go before the base's tear-down, the reverse of the order in
        // which they were set up.
        simulators.clear();
        closeProbe();
        Sys::ResetCommandLineArguments();
        Base::TearDown();
    }

    // Does nothing when no probe was opened, so it can be called repeatedly. Qt wants no
    // QSqlDatabase or QSqlQuery still using a connection when it is removed; the handle here is a
    // temporary, gone by the next statement.
    void closeProbe()
    {
        if (QSqlDatabase::contains(QStringLiteral("camera-probe"))) {
            QSqlDatabase::database(QStringLiteral("camera-probe")).close();
            QSqlDatabase::removeDatabase(QStringLiteral("camera-probe"));
        }
    }

    // A computer without cameras again.
    void forgetCameraFile()
    {
        closeProbe();
        QFile::remove(cameraFile());
        // The table went with the file, so the next added camera must have it made again.
        tableMade = false;
    }

    QString cameraFile() const { return dataFolder + QStringLiteral("/ip-camera-settings.sqlite"); }

    QSqlDatabase probe()
    {
        if (!QSqlDatabase::contains(QStringLiteral("camera-probe"))) {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("camera-probe"));
            db.setDatabaseName(cameraFile());
            db.open();
        }
        return QSqlDatabase::database(QStringLiteral("camera-probe"));
    }

    // Returns the first column of the first row. Without a row the result is an invalid QVariant;
    // a failing statement gives the same and also marks the test failed, without stopping it.
    QVariant scalar(const QString &sql)
    {
        QSqlQuery q(probe());
        EXPECT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        return q.next() ? q.value(0) : QVariant();
    }

    // A camera row written into the file (the table made by a module first).
    void addCamera(const QString &name, const QVariantMap &columns)
    {
        if (!tableMade) {
            // Constructed only for its effect on the file, and destroyed at the end of this block,
            // before the row is written.
            TDMRVMedia maker;
            tableMade = true;
        }
        QStringList names{QStringLiteral("name")};
        QStringList marks{QStringLiteral("?")};
        for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
        }
        QSqlQuery q(probe());
        // The map iterates in key order both here and when binding, so values meet their columns:
        // enabled and url give (name,enabled,url) VALUES (?,?,?), with the name bound first.
        q.prepare(QStringLiteral("INSERT INTO ip_camera_general (%1) VALUES (%2)").arg(names.join(','), marks.join(',')));
        q.addBindValue(name);
        for (const QVariant &value : columns)
            q.addBindValue(value);
        ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    }

    // An enabled HTTP camera on a simulator of its own, drawing frames of the colour.
    void addHttpCamera(const QString &name, int captureOperation, const QString &colour, const QVariantMap &more = {})
    {
        simulators.push_back(std::make_unique<CameraSimulator>(
            QStringList{QStringLiteral("--http-listen"), QStringLiteral("0"), QStringLiteral("--colour"), colour, QStringLiteral("--no-label")}));
        // A failure leaves only this helper, before any row is written; the calling test continues
        // unless it checks for fatal failures.
        ASSERT_TRUE(simulators.back()->running());
        QVariantMap columns{{QStringLiteral("device_type"), 5},
                            {QStringLiteral("url"), simulators.back()->httpUrl()},
                            {QStringLiteral("enabled"), 1},
                            {QStringLiteral("capture_operation"), captureOperation},
                            {QStringLiteral("description"), name}};
        // Inserting replaces an existing key, so the caller's values win: passing enabled as 0
        // stores a disabled camera.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            columns.insert(it.key(), it.value());
        addCamera(name, columns);
    }

    QString dataFolder;
    bool tableMade = false;
    // Owned here so that the stored addresses keep answering until the tear-down.
    std::vector<std::unique_ptr<CameraSimulator>> simulators;
};

using CameraFixture = CameraFixtureOn<>;
