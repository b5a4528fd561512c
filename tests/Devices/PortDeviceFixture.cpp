/*
 * Prepares and cleans up what the reader tests share, and offers two ways to the settings. Rows
 * are written through the reader's own datasets, so that a post reaches the reader as an edit on
 * screen would, while SQL runs over separate SQLite connections and sees what was really stored in
 * the file. Those connections are kept by file name until the test ends.
 */
#include "PortDeviceFixture.h"

#include <QFile>
#include <QSqlQuery>

#include "Devices/Readers/DMPort.h"
#include "Devices/Readers/DMPortSettings.h"
#include "Helper/Ui/DMAlertWindowHelpers.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Sys/Program/CommandLine.h"
#include "support/Data/DataFolder.h"

void WriteRow(Data::Dataset *dataset, const QVariantMap &values)
{
    // A row that is already being edited or inserted is left in that state, so values written to
    // it join the pending change.
    if (dataset->state() == Data::DatasetState::Browse)
        dataset->edit();
    // The map is sorted by key, so the fields are set in alphabetical order and not in the order
    // the caller lists them. A field that has to take effect before another needs a post of its
    // own.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset->fieldByName(it.key())->setValue(it.value());
    dataset->post();
}

void PortDeviceFixture::SetUp()
{
    // Has to come first, because both settings paths are built from this folder. The files are
    // removed before a reader exists that could have them open.
    dataFolder = PrepareTestDataFolder();
    QFile::remove(portSettingsFile());
    QFile::remove(cardReaderSettingsFile());
    // The alert service is one global object. It is created here only when there is none, and the
    // flag makes sure that TearDown deletes no service it did not create.
    if (!DMAlertWindowHelpers) {
        DMAlertWindowHelpers = new TDMAlertWindowHelpers;
        ownAlertService = true;
    }
}

void PortDeviceFixture::TearDown()
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String("port-probe-"))) {
            // The handle used for closing is a temporary that is gone at the end of this
            // statement, so no copy is left when the connection is removed on the next line.
            QSqlDatabase::database(name).close();
            QSqlDatabase::removeDatabase(name);
        }
    }
    Sys::ResetCommandLineArguments();
    if (ownAlertService) {
        delete DMAlertWindowHelpers;
        DMAlertWindowHelpers = nullptr;
    }
}

QString PortDeviceFixture::portSettingsFile() const
{
    return dataFolder + QStringLiteral("/port-settings.sqlite");
}

QString PortDeviceFixture::cardReaderSettingsFile() const
{
    return dataFolder + QStringLiteral("/cardreader2-settings.sqlite");
}

QSqlDatabase PortDeviceFixture::probe(const QString &file)
{
    // The file path is part of the name, so each file gets one connection that later calls reuse,
    // and TearDown can find them by the prefix.
    const QString name = QStringLiteral("port-probe-") + file;
    if (!QSqlDatabase::contains(name)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.open();
    }
    return QSqlDatabase::database(name);
}

int PortDeviceFixture::scalar(const QString &file, const QString &sql)
{
    QSqlQuery q(probe(file));
    // A failed statement and an empty result both give -1, so a query whose true answer may be -1
    // cannot be told from a failure. A null value gives 0.
    return q.exec(sql) && q.next() ? q.value(0).toInt() : -1;
}

void PortDeviceFixture::exec(const QString &file, const QString &sql)
{
    QSqlQuery q(probe(file));
    // A failure here leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
}

void PortDeviceFixture::setPort(TDMPort *reader, const QVariantMap &values)
{
    WriteRow(reader->GetSettings()->QueryPort, values);
}

void PortDeviceFixture::setPacket(TDMPort *reader, const QVariantMap &values)
{
    WriteRow(reader->GetSettings()->QueryDataPacket, values);
}

void PortDeviceFixture::setUdpClient(TDMPort *reader, const QVariantMap &values)
{
    WriteRow(reader->GetSettings()->QueryUDPClient, values);
}

void PortDeviceFixture::addCondition(TDMPort *reader, const QString &description, const QString &conditionStr, int enabled)
{
    Data::Dataset *conditions = reader->GetSettings()->QueryCondition;
    // The appended row is filled and posted directly, so existing conditions stay as they are and
    // repeated calls add further rows.
    conditions->append();
    conditions->fieldByName(QStringLiteral("description"))->setValue(description);
    conditions->fieldByName(QStringLiteral("condition_str"))->setValue(conditionStr);
    conditions->fieldByName(QStringLiteral("enabled"))->setValue(enabled);
    conditions->post();
}
