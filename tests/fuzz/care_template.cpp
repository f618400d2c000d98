#include "care/engine/care_input_engine.h"
#include "care/pool/category_pool.h"
#include "harness/fuzz_environment.h"
#include "harness/fuzz_target.h"
#include "platform/base/exception.h"

// A care-event template: its save file name looked up, then loaded with every definition it
// holds into an engine over a pool of its own.
VOREL_FUZZ_TARGET(care_template)
{
    const TFuzzEnvironment &environment = TFuzzEnvironment::Begin(kName);
    const QString file = environment.Place(QStringLiteral("templates/input.xml"), InputBytes(Data, Size));
    TCategoryPool pool;
    pool.SetOwnsPool(true);
    TCareInputEngine engine;
    engine.SetCategoryPool(&pool);
    try {
        engine.GetSaveFileNameFromTemplate(file);
        engine.LoadTemplate(file);
    } catch (const Exception &) {
    }
}
