#pragma once

#include <memory>

#include "Platform/Data/Sql/Connection.h"

// A session of another computer on the database the given connection is open to, open.
inline std::unique_ptr<Data::Connection> OpenSecondSession(const Data::Connection &mine)
{
    auto other = std::make_unique<Data::Connection>();
    other->setDriverName(mine.driverName());
    other->setConnectionDefName(mine.connectionDefName());
    other->params() = mine.params();
    other->open();
    return other;
}
