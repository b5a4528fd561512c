#pragma once

#include <memory>
#include <utility>

// Components whose set-up goes on after the constructor of the most derived class has run
// (restoring saved settings that the derived constructor listed, for example) declare
// AfterConstruction(); they are made through Create so that it always runs.
namespace Ui {

template <class T, class... Args>
T *Create(Args &&...args)
{
    std::unique_ptr<T> object(new T(std::forward<Args>(args)...));
    object->AfterConstruction();
    return object.release();
}

} // namespace Ui
