#pragma once

#include <functional>

namespace Data {

class Dataset;

// Work a reconcile handler of `dataset` leaves until every failed change has had its fate, such
// as a box telling the refusal: the rows behind it then show as they stand (a refused delete back
// in the list). Runs at the end of the dataset's reconcile, or at once outside one.
void AfterReconcile(const Dataset *dataset, std::function<void()> work);

} // namespace Data
