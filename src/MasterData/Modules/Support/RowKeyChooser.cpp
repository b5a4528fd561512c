/*
 * Hands the question to the installed row chooser and returns its answer.
 */
#include "MasterData/Modules/Support/RowKeyChooser.h"

QStringList ChooseRowKeys(const TRowKeyChoice &choice, Data::DataSource *source)
{
    return TRowKeyChooser::call(choice, source);
}
