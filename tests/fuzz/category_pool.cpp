#include "care/pool/category_pool.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"

// The pool file "CategoryPool.xml" loaded into the program's pool as at start-up, which is
// cleared when loading fails.
VOREL_FUZZ_TARGET(category_pool)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("Care/Pool/CategoryPool.xml"), InputBytes(Data, Size));
    TCategoryPool pool;
    pool.SetOwnsPool(true);
    pool.SetFileName(file);
    try {
        pool.Load();
    } catch (const Exception &) {
        pool.Clear();
    }
}
