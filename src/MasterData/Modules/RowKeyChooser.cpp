/*
 * Hands the choice and its data source on to TRowKeyChooser unchanged.
 */
#include "MasterData/Modules/RowKeyChooser.h"

QStringList ChooseRowKeys(const TRowKeyChoice &choice, Data::DataSource *source)
{
    return TRowKeyChooser::call(choice, source);
}
