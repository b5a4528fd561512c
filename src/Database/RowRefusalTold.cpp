#include "Database/RowRefusalTold.h"

#include <QDebug>

#include "Database/Log/DMLog.h"
#include "Platform/Data/Dataset/DataError.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Data/Dataset/RefusalText.h"
#include "Platform/Ui/Dialogs/MessageDialog.h"

void TellRowRefused(const Data::Dataset *dataset, const Data::DbError &error)
{
    const QString told = Data::RefusalText(dataset, error);
    if (told != error.message()) {
        const QString records = dataset ? dataset->objectName() : QString();
        qWarning().noquote() << "A row of" << records << "was refused:" << error.message();
        try {
            if (DMLog)
                DMLog->Add(QStringLiteral("Database"), QStringLiteral("Refused"), records, told, error.message());
        } catch (const std::exception &) {
            // A log that cannot take the entry does not keep the refusal from being told.
        }
    }
    Ui::MessageDlg(told, Ui::MsgDlgType::Error, Ui::mbOK);
}
