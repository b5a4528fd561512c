#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

#include "Platform/Sys/Program/VdError.h"

// The settings store could not be opened.
class AppSettingsError : public VdError {
public:
    using VdError::VdError;
};

// The per-computer settings as typed key-value rows in "app-settings.sqlite" (table
// app_settings: "group", id, data_type, value), opened on a connection of this instance's own.
// The rows are read once into memory, where every read is served; a write changes the row and
// stores it at once, and only when the value differs. A key is its group and id, both matched
// without regard to case. Another instance sees a write only after its Refresh.
class TDMAppSettings : public QObject {
    Q_OBJECT
public:
    // Opens the file in the folder of the "settings-folder" switch when the file exists there,
    // else in the data folder, and creates the table when missing. Raises AppSettingsError with
    // the engine's message when the file or the table cannot be had.
    explicit TDMAppSettings(QObject *owner = nullptr);
    ~TDMAppSettings() override;

    // Makes the key's row the current one; false when the key is missing.
    bool Locate(const QString &group, const QString &id);

    // The stored value; false, 0 or empty when the key is missing or the text is no number.
    bool ReadBool(const QString &group, const QString &id) const;
    qint32 ReadInteger(const QString &group, const QString &id) const;
    QString ReadString(const QString &group, const QString &id) const;

    // Store the value when it differs from the stored one. A new key's row gets data type 5
    // (boolean) or 3 (integer, text). A failed write is silent and leaves the value unstored.
    void WriteBool(const QString &group, const QString &id, bool value);
    void WriteInteger(const QString &group, const QString &id, qint32 value);
    void WriteString(const QString &group, const QString &id, const QString &value);

    // The groups that hold the key, in the order of their first rows.
    QStringList GroupsHolding(const QString &id) const;

    // Reads every row again, so that writes through other instances become visible.
    void Refresh();
    // Writes are stored at once, so nothing is ever pending.
    void PostPending() {}
    // The version of the engine behind the store; empty when it cannot be told.
    QString GetDatabaseVersion() const;

    QString FileName() const { return m_fileName; }
    // The file a store opened now would open.
    static QString StoreFileName() { return chooseFileName(); }
    // How many writes the stores of this program have made to their files so far.
    static quint64 WriteCount();
    // The file failed its check when it opened: it is left as it is, once reported and copied
    // aside with the date, and this store serves defaults that it keeps in memory only.
    bool IsDamaged() const { return m_damaged; }

    // Within a batch the stores opened on this thread share one session on the file and one
    // transaction, committed when the batch ends: a first start writes its hundred default rows
    // in one commit rather than one each (every commit syncs the file). A store that outlives
    // the batch goes on with a session of its own. For start-up, where nothing else writes the
    // file meanwhile.
    class Batch {
    public:
        Batch();
        ~Batch();
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
    };

    static constexpr int DataTypeBoolean = 5;
    static constexpr int DataTypeText = 3;

private:
    struct Row {
        qint64 rowid = 0;
        QString group;
        QString id;
        int dataType = DataTypeText;
        QString value;
    };

    static QString keyOf(const QString &group, const QString &id);
    static QString chooseFileName();
    QString loadScript(const QString &name) const;
    void open();
    void openOwnSession();
    void closeSession();
    void readRows();
    QString damageOf(const QSqlDatabase &db) const;
    void goOnWithDefaults(const QString &damage);
    const Row *find(const QString &group, const QString &id) const;
    void store(const QString &group, const QString &id, int dataType, const QString &value,
        const std::function<bool(const QString &)> &sameAsStored);
    bool updateRow(Row &row, const QString &value);
    bool appendRow(const QString &group, const QString &id, int dataType, const QString &value);

    QString m_connectionName;
    QString m_fileName;
    QString m_insertSql;
    QString m_updateSql;
    QString m_selectSql;
    QList<Row> m_rows;
    QHash<QString, qsizetype> m_index;
    qsizetype m_current = -1;
    bool m_damaged = false;
    bool m_inBatch = false;
};
