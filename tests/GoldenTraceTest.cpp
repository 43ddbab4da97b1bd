// Golden traces: short scripted games replayed by orvandelle-trace must give
// the committed trace byte for byte, so that any change to the rules shows up
// as a diff, with the buttons fed as a console pad and as a desktop pad. Each test also checks, on the trace itself, the behaviour its
// game was made to show.
//
// The scripts come from tools/bot; set ORV_GOLDEN_UPDATE=1 to rewrite the
// traces from the scripts (see tests/golden/README.md).

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SheetRect.h"
#include "TestSupport.h"
#include "TraceRun.h"

namespace {

struct Record {
    int x, y, w, h, srcX, srcY, alpha;
    float scale, angle;
    int slot;
};

struct TraceLine {
    long t;
    int st, sc, hi, lv, gz, vol, bl;
    std::vector<std::string> cues;
    std::vector<Record> recs;

    bool cued(const std::string& cue) const
    {
        return std::find(cues.begin(), cues.end(), cue) != cues.end();
    }
};

bool parseLine(const std::string& text, TraceLine& line)
{
    int used = 0;
    if (std::sscanf(text.c_str(),
                    "{\"t\":%ld,\"st\":%d,\"sc\":%d,\"hi\":%d,\"lv\":%d,\"gz\":%d,\"vol\":%d,\"bl\":%d,"
                    "\"cues\":[%n",
                    &line.t, &line.st, &line.sc, &line.hi, &line.lv, &line.gz, &line.vol, &line.bl,
                    &used) != 8 ||
        used == 0) {
        return false;
    }
    const char* at = text.c_str() + used;
    while (*at == '"') {
        const char* end = std::strchr(at + 1, '"');
        if (end == nullptr) {
            return false;
        }
        line.cues.emplace_back(at + 1, end);
        at = end + 1;
        at += *at == ',';
    }
    if (std::strncmp(at, "],\"recs\":[", 10) != 0) {
        return false;
    }
    at += 10;
    while (*at == '[') {
        Record r;
        if (std::sscanf(at, "[%d,%d,%d,%d,%d,%d,%d,%f,%f,%d]%n", &r.x, &r.y, &r.w, &r.h, &r.srcX,
                        &r.srcY, &r.alpha, &r.scale, &r.angle, &r.slot, &used) != 10) {
            return false;
        }
        line.recs.push_back(r);
        at += used;
        at += *at == ',';
    }
    return std::strcmp(at, "]}") == 0;
}

std::string readGzip(const std::string& path)
{
    std::string text;
    gzFile in = gzopen(path.c_str(), "rb");
    if (in == nullptr) {
        return text;
    }
    char buffer[65536];
    int got = 0;
    while ((got = gzread(in, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    gzclose(in);
    return text;
}

void writeGzip(const std::string& path, const std::string& text)
{
    gzFile out = gzopen(path.c_str(), "wb9");
    ASSERT_NE(out, nullptr) << path;
    EXPECT_EQ(gzwrite(out, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    EXPECT_EQ(gzclose(out), Z_OK);
}

// --- what the records show, by the pictures the game draws

bool shows(const Record& r, int picture)
{
    const SheetRect& p = SHEET_RECTS[picture];
    return r.slot == TEXTURE_SPRITES && r.srcX == p.x && r.srcY == p.y && r.w == p.w && r.h == p.h;
}

bool isMarchingInvader(const Record& r)
{
    return shows(r, SHEET_INVADER_MARCH_0) || shows(r, SHEET_INVADER_MARCH_1);
}

bool isDyingInvader(const Record& r)
{
    return shows(r, SHEET_INVADER_DEATH);
}

bool isShip(const Record& r)
{
    return shows(r, SHEET_SHIP);
}

bool isShot(const Record& r)
{
    return shows(r, SHEET_SHOT);
}

// Enemy bullets of the three kinds.
bool isBullet(const Record& r)
{
    return shows(r, SHEET_BULLET_COLUMN) || shows(r, SHEET_BULLET_SPREAD) || shows(r, SHEET_BULLET_AIMED);
}

// Bullets and their emitters: what can still hit the ship. Debris cannot.
bool canHit(const Record& r)
{
    return isBullet(r) || shows(r, SHEET_EMITTER);
}

std::set<std::pair<int, int>> invaderPlaces(const TraceLine& line)
{
    std::set<std::pair<int, int>> places;
    for (const Record& r : line.recs) {
        if (isMarchingInvader(r)) {
            places.insert(std::make_pair(r.x, r.y));
        }
    }
    return places;
}

int countOf(const TraceLine& line, bool (*kind)(const Record&))
{
    return static_cast<int>(std::count_if(line.recs.begin(), line.recs.end(), kind));
}

// Distance in logical units (twice the screen's) between the ship's centre
// and the nearest enemy bullet's, from the records' truncated positions.
double nearestBulletDistance(const TraceLine& line)
{
    double nearest = 1e9;
    for (const Record& ship : line.recs) {
        if (!isShip(ship)) {
            continue;
        }
        for (const Record& b : line.recs) {
            if (isBullet(b)) {
                nearest = std::min(nearest, std::hypot(2.0 * (b.x - ship.x) + b.w - ship.w,
                                                       2.0 * (b.y - ship.y) + b.h - ship.h));
            }
        }
    }
    return nearest;
}

class GoldenTrace : public ::testing::Test {
protected:
    // Replays tests/golden/NAME.script among stand-in textures, checks the
    // output against NAME.trace (or NAME.trace.gz) and answers its lines;
    // lines[n] is update n (lines[0] is unused).
    std::vector<TraceLine> replay(const std::string& name)
    {
        writeStandInTextures();
        const std::string golden = std::string(ORV_GOLDEN_DIR) + "/" + name;
        const ToolRun run = runTool(golden + ".script");
        EXPECT_EQ(run.status, 0) << run.err;

        if (std::getenv("ORV_GOLDEN_UPDATE") != nullptr) {
            rewriteGolden(golden, run.out);
        }
        const bool zipped = !slurp(golden + ".trace.gz").empty();
        const std::string path = golden + (zipped ? ".trace.gz" : ".trace");
        const std::string expected = zipped ? readGzip(path) : slurp(path);
        EXPECT_FALSE(expected.empty()) << "no golden trace at " << path;
        const std::string difference = traceDifference(expected, run.out);
        if (!difference.empty()) {
            ADD_FAILURE() << "golden trace " << path << ": " << difference;
        }
        // The same buttons from a desktop pad, read with its own layout.
        const ToolRun desktop = runTool("--pads desktop " + golden + ".script");
        EXPECT_EQ(desktop.status, 0) << desktop.err;
        const std::string desktopDifference = traceDifference(expected, desktop.out);
        if (!desktopDifference.empty()) {
            ADD_FAILURE() << "golden trace " << path << " from a desktop pad: " << desktopDifference;
        }

        std::vector<TraceLine> lines(1);
        std::size_t begin = 0;
        while (begin < run.out.size()) {
            const std::size_t end = run.out.find('\n', begin);
            TraceLine line;
            EXPECT_TRUE(parseLine(run.out.substr(begin, end - begin), line)) << "line " << lines.size();
            EXPECT_EQ(line.t, static_cast<long>(lines.size()));
            lines.push_back(line);
            begin = end == std::string::npos ? run.out.size() : end + 1;
        }
        return lines;
    }

    // Traces over 1 MB are kept gzip-compressed.
    void rewriteGolden(const std::string& golden, const std::string& trace)
    {
        const bool zip = trace.size() > 1000000;
        std::remove((golden + (zip ? ".trace" : ".trace.gz")).c_str());
        if (zip) {
            writeGzip(golden + ".trace.gz", trace);
        } else {
            std::ofstream out(golden + ".trace", std::ios::binary);
            out << trace;
            EXPECT_TRUE(out.good()) << golden;
        }
    }

    // The ticks whose cues include `cue`.
    static std::vector<long> ticksCued(const std::vector<TraceLine>& lines, const std::string& cue)
    {
        std::vector<long> ticks;
        for (std::size_t t = 1; t < lines.size(); ++t) {
            if (lines[t].cued(cue)) {
                ticks.push_back(static_cast<long>(t));
            }
        }
        return ticks;
    }

    // The one update cued with `cue`, followed by at least `following`
    // traced updates; 0 (after a failure) when there is no such update.
    static long onlyUpdateCued(const std::vector<TraceLine>& lines, const std::string& cue,
                               long following)
    {
        const std::vector<long> ticks = ticksCued(lines, cue);
        if (ticks.size() != 1) {
            ADD_FAILURE() << ticks.size() << " updates cued " << cue << ", not 1";
            return 0;
        }
        if (ticks[0] + following >= static_cast<long>(lines.size())) {
            ADD_FAILURE() << "the trace ends too soon after update " << ticks[0];
            return 0;
        }
        return ticks[0];
    }

    ScratchDir dir;
};

}  // namespace

TEST_F(GoldenTrace, KillAndFreeze)
{
    const std::vector<TraceLine> lines = replay("kill-and-freeze");
    const long k = onlyUpdateCued(lines, "e11", 16);
    ASSERT_GT(k, 0);

    EXPECT_EQ(ticksCued(lines, "e9").size(), 1u) << "one shot fired";
    EXPECT_EQ(lines[k].sc - lines[k - 1].sc, 1000) << "a bottom-row invader";
    EXPECT_EQ(lines[k].bl - lines[k - 1].bl, 20) << "the kill's debris burst";
    EXPECT_EQ(countOf(lines[k - 1], isShot), 1);

    // The convoy stands still for 15 updates after the kill's own update and
    // the shot stays hidden; the dying invader shows until the last of them.
    const std::set<std::pair<int, int>> frozen = invaderPlaces(lines[k + 1]);
    EXPECT_EQ(frozen.size(), 39u);
    EXPECT_EQ(invaderPlaces(lines[k]).size(), 40u);
    for (long t = k; t <= k + 15; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(countOf(lines[t], isShot), 0);
        if (t > k) {
            EXPECT_EQ(invaderPlaces(lines[t]), frozen);
            EXPECT_TRUE(lines[t].cues.empty());
            EXPECT_EQ(countOf(lines[t], isDyingInvader), t < k + 15 ? 1 : 0);
        }
    }
    EXPECT_NE(invaderPlaces(lines[k + 16]), frozen) << "the march resumes on the 16th update";
    EXPECT_EQ(invaderPlaces(lines[k + 16]).size(), 39u);
}

TEST_F(GoldenTrace, GrazeScoresOnce)
{
    const std::vector<TraceLine> lines = replay("graze-scores-once");
    const long g = onlyUpdateCued(lines, "e13", 6);
    ASSERT_GT(g, 0);

    EXPECT_TRUE(ticksCued(lines, "e9").empty()) << "the ship never fires: the graze is all the score";
    EXPECT_EQ(lines[g - 1].sc, 0);
    EXPECT_EQ(lines[g - 1].gz, 0);
    for (std::size_t t = g; t < lines.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(lines[t].sc, 100);
        EXPECT_EQ(lines[t].gz, 1);
        EXPECT_EQ(lines[t].st, 3);
    }
    // The bullet passes close by for several more updates and scores no more.
    for (long t = g + 1; t <= g + 6; ++t) {
        EXPECT_LT(nearestBulletDistance(lines[t]), 12.0) << "update " << t;
    }
}

TEST_F(GoldenTrace, LevelClearTurnsBulletsIntoPoints)
{
    const std::vector<TraceLine> lines = replay("level-clear-cancels-bullets");
    long c = 0;
    for (std::size_t t = 1; t < lines.size() && c == 0; ++t) {
        if (lines[t].lv == 2) {
            c = static_cast<long>(t);
        }
    }
    ASSERT_GT(c, 1);
    ASSERT_LT(c + 1, static_cast<long>(lines.size()));

    // 40 kills, the last one's freeze running out on the clearing update.
    const std::vector<long> kills = ticksCued(lines, "e11");
    ASSERT_EQ(kills.size(), 40u);
    EXPECT_EQ(kills.back(), c - 15);

    // Every bullet and emitter in flight scores 1000 and the list is emptied.
    const int inFlight = countOf(lines[c - 1], canHit);
    EXPECT_GT(inFlight, 0);
    EXPECT_TRUE(lines[c].cues.empty()) << "no other points in the clearing update";
    EXPECT_EQ(lines[c].sc - lines[c - 1].sc, 1000 * inFlight);
    EXPECT_EQ(lines[c - 1].lv, 1);
    EXPECT_EQ(lines[c].bl, 0);
    EXPECT_EQ(invaderPlaces(lines[c]).size(), 0u);

    // The new formation is laid out 10 units (5 pixels) lower than level 1's.
    auto lowest = [](const TraceLine& line) {
        int y = -1;
        for (const auto& place : invaderPlaces(line)) {
            y = std::max(y, place.second);
        }
        return y;
    };
    long firstPlay = 1;
    while (lines[firstPlay].st != 3 || lines[firstPlay].recs.empty()) {
        ++firstPlay;
    }
    EXPECT_EQ(invaderPlaces(lines[c + 1]).size(), 40u);
    EXPECT_EQ(lowest(lines[c + 1]), lowest(lines[firstPlay]) + 5);
}

TEST_F(GoldenTrace, GameOverAndBackToTheTitle)
{
    const std::vector<TraceLine> lines = replay("game-over-back-to-title");
    const long h = onlyUpdateCued(lines, "e10", 91);
    ASSERT_GT(h, 0);

    EXPECT_EQ(lines[h - 1].st, 3);
    EXPECT_EQ(lines[h].cues, (std::vector<std::string>{"s", "e10"}));
    const int finalScore = lines[h].sc;
    EXPECT_GT(finalScore, 0);

    // The hit's update enters the game-over state; 90 game-over updates
    // follow, which draw no invader, and the 90th sets the high score and
    // returns to the title's set-up.
    for (long t = h; t <= h + 90; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(lines[t].st, t < h + 90 ? 4 : 0);
        EXPECT_EQ(lines[t].sc, finalScore);
        EXPECT_EQ(lines[t].hi, t < h + 90 ? 0 : finalScore);
        if (t > h) {
            EXPECT_EQ(invaderPlaces(lines[t]).size(), 0u);
            EXPECT_FALSE(lines[t].recs.empty());
        }
    }
    EXPECT_EQ(lines[h + 91].st, 1) << "the title is set up";
    EXPECT_TRUE(lines[h + 91].recs.empty()) << "its set-up update draws nothing";
}

// Every record of every committed trace cuts a named picture out of the
// sprite sheet, or draws the whole background: a picture moved on the sheet
// without the game following it (or the other way round) shows up here.
TEST(GoldenTraceRecords, EveryRecordDrawsANamedPictureOrTheWholeBackground)
{
    int plainTraces = 0;
    int zippedTraces = 0;
    for (const auto& entry : std::filesystem::directory_iterator(ORV_GOLDEN_DIR)) {
        const std::string path = entry.path().string();
        const bool zipped = path.size() > 9 && path.compare(path.size() - 9, 9, ".trace.gz") == 0;
        const bool plain = path.size() > 6 && path.compare(path.size() - 6, 6, ".trace") == 0;
        if (!zipped && !plain) {
            continue;
        }
        ++(zipped ? zippedTraces : plainTraces);
        const std::string text = zipped ? readGzip(path) : slurp(path);
        long sheetRecords = 0;
        int unnamed = 0;
        std::size_t begin = 0;
        while (begin < text.size()) {
            const std::size_t end = text.find('\n', begin);
            TraceLine line;
            ASSERT_TRUE(parseLine(text.substr(begin, end - begin), line)) << path << " update " << line.t;
            for (const Record& r : line.recs) {
                bool named = false;
                for (int picture = 0; picture < SHEET_PICTURES && !named; ++picture) {
                    named = shows(r, picture);
                }
                const bool background = r.slot == TEXTURE_BACKGROUND && r.srcX == 0 && r.srcY == 0 &&
                                        r.w == BACKGROUND_PICTURE_SIZE && r.h == BACKGROUND_PICTURE_SIZE;
                sheetRecords += named ? 1 : 0;
                if (!named && !background && ++unnamed <= 5) {
                    ADD_FAILURE() << path << " update " << line.t << " draws (" << r.srcX << ", " << r.srcY
                                  << ", " << r.w << ", " << r.h << ") from slot " << r.slot
                                  << ", which no picture of SheetRect.h is";
                }
            }
            begin = end == std::string::npos ? text.size() : end + 1;
        }
        EXPECT_GT(sheetRecords, 0) << path << " draws nothing from the sheet";
        EXPECT_EQ(unnamed, 0) << path;
    }
    // Both forms were read.
    EXPECT_GT(plainTraces, 0);
    EXPECT_GT(zippedTraces, 0);
}
