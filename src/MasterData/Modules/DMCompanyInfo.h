#pragma once

#include <QString>

#include "MasterData/Modules/Support/DMReferenceTable.h"

namespace Ui {
class EditRepository;
class EditRepositoryItem;
}

// The site's own companies ("My Companies Table"), which tickets and customers name by their
// company code. The table always holds a company once the list has been opened, and a change of
// the default company's code keeps it the default of this computer and, on SQLite, moves the
// tickets of the two standard ticket tables with it, only once the change is in the database.
class TDMCompanyInfo : public TDMReferenceTable {
    Q_OBJECT
public:
    explicit TDMCompanyInfo(QObject *owner = nullptr);

    static void UpdateSchema();

    Data::Query *QueryCompanyInfo;
    Data::DataSource *DataSourceCompanyInfo;
    Ui::EditRepository *cxEditRepositoryCompanyInfo;
    Ui::EditRepositoryItem *cxEditRepositoryCompanyInfoLookupComboBoxCompanyID;

protected:
    QList<TList *> ListsToOpen() override { return {}; }
    void ListAfterOpen(TList &list) override;
    void ListAfterPost(TList &list) override;
    void ShowNotice(const QString &text, int imageIndex) override;

private:
    void QueryCompanyInfoBeforePost();
    // The code change of the default company that the pending post carries.
    struct TCodeChange {
        bool Pending = false;
        QString OldCode;
        QString NewCode;
    } FCodeChange;
};
