/*
 * Makes the shared pool on construction and, when set as its owner, releases it on destruction.
 */
#include "care/pool/category_pool.h"

TCategoryPool::TCategoryPool(QObject *AOwner) : TComponent(AOwner) { (void)Pool(); }

TCategoryPool::~TCategoryPool()
{
    if (FOwnsPool && dynamic_cast<TCategoryPoolSingleton *>(TSingleton::AccessInstance(0)))
        TSingleton::ReleaseInstance();
}
