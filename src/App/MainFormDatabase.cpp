#include "App/MainFormDatabase.h"

namespace {

class NoDatabase : public TMainFormDatabase {
public:
    bool ModuleExists() const override { return false; }
    void CreateModule(const QString &, QObject *) override {}
    void Connect() override {}
    void Disconnect() override {}
    bool HasOpenDatasets() const override { return false; }
    void FreeModule(QObject *) override {}
    void RemoveConnectionWindow(QObject *) override {}
    bool IsConnected() const override { return false; }
    QString GetDataSourceCaption() const override { return QString(); }
    QString GetDataSourceKey() const override { return QString(); }
    void InitializeLookupTables() override {}
    QString GetMachineID() const override { return QString(); }
    void SetLogMachineID(const QString &) override {}
    void AddLogEntry(const QString &, const QString &, const QString &, const QString &, const QString &) override {}
    void AddLogEntryAt(const QDateTime &, const QString &, const QString &, const QString &) override {}
    QString GetSkinName() const override { return QString(); }
    void AddSkinChangeWindow(QObject *) override {}
    void RemoveSkinChangeWindow(QObject *) override {}
};

std::unique_ptr<TMainFormDatabase> &instance()
{
    static std::unique_ptr<TMainFormDatabase> database = std::make_unique<NoDatabase>();
    return database;
}

} // namespace

TMainFormDatabase &MainFormDatabase()
{
    return *instance();
}

void SetMainFormDatabase(std::unique_ptr<TMainFormDatabase> database)
{
    instance() = database ? std::move(database) : std::make_unique<NoDatabase>();
}
