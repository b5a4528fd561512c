#pragma once

#include <functional>

namespace Data {

class Dataset;
class Query;

// How a detail list reads its rows for its master's new row (a query whose parameters follow the
// master's fields, those parameters already set): the reader may read them elsewhere than in the
// caller's thread (beside the program's window, which then goes on answering while the server
// is slow or another computer holds the table) and hands the read to `take`, which makes it the
// list's rows: a read made with the list's read rule (Query::readRule), so its rows come as the
// list's own read makes them. It returns false where it does not read them (the list reads them itself), true
// where it did, `take` left uncalled when the user gave up waiting (the list is then empty).
// Until a reader is installed, every list reads its rows itself.
using DetailReader = std::function<bool(Query &detail, const std::function<void(Dataset &read)> &take)>;

void SetDetailReader(DetailReader reader);
const DetailReader &InstalledDetailReader();

// How a closed query opens where its rows are wanted at once by a reader that did not open it (a
// printed page that reads a record nobody read ahead for it): the opener may read the rows
// elsewhere than in the caller's thread, as the detail reader does, and returns false where it
// does not open the query (the query then opens itself). Until an opener is installed, every
// such query opens itself.
using FirstReadOpener = std::function<bool(Query &query)>;

void SetFirstReadOpener(FirstReadOpener opener);
const FirstReadOpener &InstalledFirstReadOpener();

} // namespace Data
