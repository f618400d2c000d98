#include "harness/fuzz_target.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Every fuzz target runs over every input in its seeds folder: the valid files it started from
// and each input that once found a fault. Each must run to its end under the sanitizers; what a
// reader answers for a bad file is its own tests' business.

namespace {

const QString kSeeds = QStringLiteral(VOREL_FUZZ_SEEDS);

std::vector<std::string> TargetNames()
{
    std::vector<std::string> names;
    for (const auto &[name, entry] : FuzzTargets())
        names.push_back(name);
    return names;
}

class Replay : public testing::TestWithParam<std::string>
{};

} // namespace

TEST_P(Replay, EverySeedRunsToItsEnd)
{
    const TFuzzEntry entry = FuzzTargets().at(GetParam());
    const QDir folder(kSeeds + QLatin1Char('/') + QString::fromStdString(GetParam()));
    const QStringList seeds = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty()) << "no seeds in " << folder.path().toStdString();
    for (const QString &seed : seeds) {
        SCOPED_TRACE(seed.toStdString());
        QFile file(folder.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        entry(reinterpret_cast<const uint8_t *>(bytes.constData()), static_cast<size_t>(bytes.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<std::string> &Info) { return Info.param; });

TEST(ReplaySeeds, EverySeedsFolderBelongsToATarget)
{
    const std::vector<std::string> names = TargetNames();
    QSet<QString> targets;
    for (const std::string &name : names)
        targets.insert(QString::fromStdString(name));
    for (const QString &folder : QDir(kSeeds).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        EXPECT_TRUE(targets.contains(folder)) << folder.toStdString() << " has no target";
}
