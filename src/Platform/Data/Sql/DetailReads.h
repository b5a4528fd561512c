#pragma once

#include <functional>

namespace Data {

class Dataset;
class Query;

// How a detail list reads its rows for its master's new row (a query whose parameters follow the
// master's fields, those parameters already set): the reader may read them elsewhere than in the
// caller's thread (beside the program's window, which then goes on answering while the server
// is slow or another computer holds the table) and hands the read to `take`, which makes it the
// list's rows. It returns false where it does not read them (the list reads them itself), true
// where it did, `take` left uncalled when the user gave up waiting (the list is then empty).
// Until a reader is installed, every list reads its rows itself.
using DetailReader = std::function<bool(Query &detail, const std::function<void(Dataset &read)> &take)>;

void SetDetailReader(DetailReader reader);
const DetailReader &InstalledDetailReader();

} // namespace Data
