/*
 * Lists the sprite sheets as plain data: each clip names a folder, its frame files, a speed, a
 * loop flag and an anchor mode. FrameRange spells out numbered file names, and _Clip fills in the
 * ground anchor unless told otherwise. BuildSheet takes one entry at a time and stores a frame
 * once for clips that agree on folder spelling, file name and anchor, so clips can reuse frames
 * cheaply. That sharing ends with the sheet: a file used by two sheets is packed into both.
 */
#include "sprite_catalog.h"

#include <cstdio>

// Both ends are included, so equal numbers give one name. If first is greater than last the list
// is empty, which BuildSheet cannot take as a clip.
std::vector<std::string> FrameRange(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int i = first; i <= last; ++i) {
        char number[8];
        // Pads to at least two digits: 5 gives "05" and 16 gives "16".
        std::snprintf(number, sizeof number, "%02d", i);
        names.push_back(prefix + number + ".BMP");
    }
    return names;
}

namespace {

ClipSpec _Clip(std::string name, std::string folder, std::vector<std::string> frames, double fps, bool loop,
               AnchorMode anchor = AnchorMode::Ground) {
    // The values follow the field order of ClipSpec. Name and folder are both strings, so swapping
    // them would still compile.
    return {std::move(name), std::move(folder), std::move(frames), fps, loop, anchor};
}

}  // namespace

// All characters face right (the source's east or south-east views); the engine mirrors them.
std::vector<SheetSpec> SpriteCatalog() {
    // Short name for the table below; clips that do not pass it are anchored to the ground.
    const auto C = AnchorMode::Center;
    std::vector<SheetSpec> sheets;

    // Shared by three clips. BuildSheet compares folder names exactly as spelled when it looks for
    // known frames, so one constant keeps their frames reusable.
    const std::string heroDie = "Dink/Die";
    // Walk and Run are the same eight frames at different speeds, a cycle of 8 / 12 = 0.67 s
    // against 8 / 16 = 0.5 s. Hurt is the opening of Die, and Dead holds Die's last frame, so
    // changing the length of Die means changing Dead as well.
    sheets.push_back({"hero",
                      {_Clip("Idle", "Dink/sword/idle", FrameRange("D-SI6-", 1, 6), 6, true),
                       _Clip("Walk", "Dink/sword/walk", FrameRange("D-SW6-", 1, 8), 12, true),
                       _Clip("Run", "Dink/sword/walk", FrameRange("D-SW6-", 1, 8), 16, true),
                       _Clip("Dash", "Dink/sword/walk", FrameRange("D-SW6-", 3, 6), 20, false),
                       _Clip("Attack", "Dink/sword/hit", FrameRange("D-SA6-", 1, 6), 16, false),
                       _Clip("Hurt", heroDie, FrameRange("DS-X3-", 1, 3), 12, false),
                       _Clip("Die", heroDie, FrameRange("DS-X3-", 1, 16), 12, false),
                       _Clip("Dead", heroDie, FrameRange("DS-X3-", 16, 16), 1, true),
                       _Clip("Fall", "Dink/fall", FrameRange("DS-F6-", 1, 8), 10, false)}});

    // Idle is the walk cycle slowed down: six frames take 1.2 s at 5 fps and 0.75 s at 8 fps. Die
    // and Dead show the same single frame and differ in the loop flag.
    sheets.push_back({"slime",
                      {_Clip("Idle", "foes/Puddle/Green/Walk", FrameRange("F06W3-", 1, 6), 5, true),
                       _Clip("Walk", "foes/Puddle/Green/Walk", FrameRange("F06W3-", 1, 6), 8, true),
                       _Clip("Die", "foes/Puddle/Green/Death", FrameRange("F06X3-", 1, 1), 1, false),
                       _Clip("Dead", "foes/Puddle/Green/Death", FrameRange("F06X3-", 1, 1), 1, true)}});

    // Idle holds the first walk frame. The death picture lies in the walk folder, but its prefix
    // "DEATH-" gives it an anchor lookup separate from that of "F01W3-".
    sheets.push_back({"goblin",
                      {_Clip("Idle", "foes/goblin/Horns/walk", FrameRange("F01W3-", 1, 1), 1, true),
                       _Clip("Walk", "foes/goblin/Horns/walk", FrameRange("F01W3-", 1, 10), 12, true),
                       _Clip("Attack", "foes/goblin/Horns/attack", FrameRange("F01A6-", 1, 6), 12, false),
                       _Clip("Die", "foes/goblin/Horns/walk", {"DEATH-01.BMP"}, 1, false),
                       _Clip("Dead", "foes/goblin/Horns/walk", {"DEATH-01.BMP"}, 1, true)}});

    // Walk and Run share five frames, lasting 0.42 s at 12 fps and 0.25 s at 20 fps.
    sheets.push_back({"bug",
                      {_Clip("Idle", "foes/Pill", FrameRange("F1-W3-", 1, 1), 1, true),
                       _Clip("Walk", "foes/Pill", FrameRange("F1-W3-", 1, 5), 12, true),
                       _Clip("Run", "foes/Pill", FrameRange("F1-W3-", 1, 5), 20, true),
                       _Clip("Die", "foes/Pill", FrameRange("F1-X3-", 1, 1), 1, false),
                       _Clip("Dead", "foes/Pill", FrameRange("F1-X3-", 1, 1), 1, true)}});

    // Two clips from two folders, so no frames are shared here.
    sheets.push_back({"spikeball",
                      {_Clip("Idle", "foes/Spike/Idle", FrameRange("F07I3-", 1, 8), 8, true),
                       _Clip("Walk", "foes/Spike/Walk", FrameRange("F07W3-", 1, 8), 12, true)}});

    // These prefixes have no closing dash. The anchor lookup still works because they end in a
    // letter: "SETH3W01.BMP" is cut back to "SETH3W" and keeps its 3. Idle is the first of the two
    // Attack poses.
    sheets.push_back({"mage",
                      {_Clip("Idle", "Effects/Magic", FrameRange("POSE", 1, 1), 1, true),
                       _Clip("Walk", "Effects/Magic", FrameRange("SETH3W", 1, 8), 10, true),
                       _Clip("Attack", "Effects/Magic", FrameRange("POSE", 1, 2), 6, false)}});

    sheets.push_back({"slayer",
                      {_Clip("Idle", "foes/Slayers/Walk", FrameRange("F04W3-", 1, 1), 1, true),
                       _Clip("Walk", "foes/Slayers/Walk", FrameRange("F04W3-", 1, 10), 12, true),
                       _Clip("Attack", "foes/Slayers/Attack", FrameRange("F04A6-", 1, 6), 12, false),
                       _Clip("Die", "foes/Slayers/Walk", {"DEATH-01.BMP"}, 1, false),
                       _Clip("Dead", "foes/Slayers/Walk", {"DEATH-01.BMP"}, 1, true)}});

    // The walk files have the same names as the goblin's, and the folder tells them apart. Fire is
    // one picture from the Attack folder with its own prefix "SP6-", so it does not use the ini
    // entry of "F01A6-".
    sheets.push_back({"stone_giant",
                      {_Clip("Idle", "foes/Stonegnt/walk", FrameRange("F01W3-", 1, 1), 1, true),
                       _Clip("Walk", "foes/Stonegnt/walk", FrameRange("F01W3-", 1, 10), 10, true),
                       _Clip("Attack", "foes/Stonegnt/Attack", FrameRange("F01A6-", 1, 5), 10, false),
                       _Clip("Fire", "foes/Stonegnt/Attack", {"SP6-01.BMP"}, 1, false),
                       _Clip("Die", "foes/Stonegnt/walk", {"DEATH-01.BMP"}, 1, false),
                       _Clip("Dead", "foes/Stonegnt/walk", {"DEATH-01.BMP"}, 1, true)}});

    // Idle and Fly run through the same seven frames, in 0.7 s and 0.58 s.
    sheets.push_back({"dragon",
                      {_Clip("Idle", "foes/Dragon", FrameRange("F2-W6-", 1, 7), 10, true),
                       _Clip("Fly", "foes/Dragon", FrameRange("F2-W6-", 1, 7), 12, true),
                       _Clip("Die", "foes/Dragon", FrameRange("F2-X3-", 1, 1), 1, false),
                       _Clip("Dead", "foes/Dragon", FrameRange("F2-X3-", 1, 1), 1, true)}});

    // Idle is tested against the bounds of one frame and Walk against the union of ten. If that
    // leads to different anchors, the first frame is stored twice.
    sheets.push_back({"merchant",
                      {_Clip("Idle", "People/Merchant/Blue", FrameRange("C09W3-", 1, 1), 1, true),
                       _Clip("Walk", "People/Merchant/Blue", FrameRange("C09W3-", 1, 10), 10, true)}});

    // One bottle per potion power-up; the later frames bubble.
    sheets.push_back({"potion",
                      {_Clip("Red", "Bonuses/bottles", FrameRange("BOTL-R", 1, 14), 10, true),
                       _Clip("Purple", "Bonuses/bottles", FrameRange("BOTL-P", 1, 14), 10, true),
                       _Clip("Blue", "Bonuses/bottles", FrameRange("BOTL-B", 1, 14), 10, true)}});
    // Block holds the first Attack frame by looping a single picture.
    sheets.push_back({"knight",
                      {_Clip("Idle", "People/Knight/Silver", FrameRange("C5-W3-", 1, 1), 1, true),
                       _Clip("Walk", "People/Knight/Silver", FrameRange("C5-W3-", 1, 10), 10, true),
                       _Clip("Attack", "People/Knight/Silver/Attack", FrameRange("C05A6-", 1, 6), 12, false),
                       _Clip("Block", "People/Knight/Silver/Attack", FrameRange("C05A6-", 1, 1), 1, true)}});

    // Both clips use the same ten frames; one cycle takes 1 s in Idle and 0.71 s in Fly.
    sheets.push_back({"fairy",
                      {_Clip("Idle", "People/Fairy", FrameRange("C2-W3-", 1, 10), 10, true),
                       _Clip("Fly", "People/Fairy", FrameRange("C2-W3-", 1, 10), 14, true)}});

    sheets.push_back({"princess",
                      {_Clip("Idle", "People/Maiden/Red", FrameRange("C4-W3-", 1, 1), 1, true),
                       _Clip("Walk", "People/Maiden/Red", FrameRange("C4-W3-", 1, 10), 10, true)}});

    // The source's coin frames are piles of growing size, not a spin.
    sheets.push_back({"coin", {_Clip("Idle", "Bonuses/Coins", FrameRange("COIN-", 2, 2), 1, true),
                               _Clip("Medium", "Bonuses/Coins", FrameRange("COIN-", 3, 3), 1, true),
                               _Clip("Pile", "Bonuses/Coins", FrameRange("COIN-", 4, 4), 1, true)}});
    // Three separate prefixes, so each clip has its own anchor lookup and its own five frames.
    sheets.push_back({"heart",
                      {_Clip("Idle", "Bonuses/Heart", FrameRange("HEART", 1, 5), 10, true),
                       _Clip("Gold", "Bonuses/Heart", FrameRange("GLDHRT", 1, 5), 10, true),
                       _Clip("Small", "Bonuses/Heart", FrameRange("SMHRT", 1, 5), 10, true)}});
    // Idle and Locked are the same closed frame under two names. Open plays all six frames in half
    // a second and Unlocked holds the sixth, so the two must end on the same number.
    sheets.push_back({"chest",
                      {_Clip("Idle", "Bonuses/Chest", FrameRange("CHST1-", 1, 1), 1, true),
                       _Clip("Locked", "Bonuses/Chest", FrameRange("CHST1-", 1, 1), 1, true),
                       _Clip("Open", "Bonuses/Chest", FrameRange("CHST1-", 1, 6), 12, false),
                       _Clip("Unlocked", "Bonuses/Chest", FrameRange("CHST1-", 6, 6), 1, true)}});
    // Dead repeats the last frame of Die, so the barrel's final picture stays after the 0.43 s
    // break.
    sheets.push_back({"barrel",
                      {_Clip("Idle", "Bonuses/Barrels", FrameRange("BAREL-", 1, 1), 1, true),
                       _Clip("Die", "Bonuses/Barrels", FrameRange("BAREL-", 1, 6), 14, false),
                       _Clip("Dead", "Bonuses/Barrels", FrameRange("BAREL-", 6, 6), 1, true)}});
    sheets.push_back({"pot", {_Clip("Idle", "Items/Cup", FrameRange("CUP-", 5, 5), 1, true)}});
    // The clips are variants of one frame each, not animations. They share the prefix "TOMB-" and
    // so the same ini point, but each tests it against its own bounds.
    sheets.push_back({"tomb", {_Clip("Idle", "Items/Tomb", FrameRange("TOMB-", 1, 1), 1, true),
                               _Clip("Tall", "Items/Tomb", FrameRange("TOMB-", 2, 2), 1, true),
                               _Clip("Round", "Items/Tomb", FrameRange("TOMB-", 3, 3), 1, true)}});
    // Clip order is not file order: Idle is frame 2 and Pine is frame 1.
    sheets.push_back({"tree", {_Clip("Idle", "lands/Trees", FrameRange("TREE-", 2, 2), 1, true),
                               _Clip("Pine", "lands/Trees", FrameRange("TREE-", 1, 1), 1, true),
                               _Clip("Willow", "lands/Trees", FrameRange("TREE-", 3, 3), 1, true)}});
    // Follows the chest's scheme: first frame for Idle and Locked, all six for Open, the sixth for
    // Unlocked.
    sheets.push_back({"door",
                      {_Clip("Idle", "struct/Details/Door", FrameRange("ODOR1-", 1, 1), 1, true),
                       _Clip("Locked", "struct/Details/Door", FrameRange("ODOR1-", 1, 1), 1, true),
                       _Clip("Open", "struct/Details/Door", FrameRange("ODOR1-", 1, 6), 12, false),
                       _Clip("Unlocked", "struct/Details/Door", FrameRange("ODOR1-", 6, 6), 1, true)}});
    sheets.push_back({"bomb", {_Clip("Idle", "Items/Bomb", FrameRange("BOMB-", 1, 4), 8, true)}});

    // Fly and Idle are identical, so the second adds no frames. Centring uses the union of all
    // sixteen frames, which gives them one common pivot point.
    sheets.push_back({"fireball", {_Clip("Fly", "Effects/Comets/Sm-comt2", FrameRange("FBAL6-", 1, 16), 20, true, C),
                                   _Clip("Idle", "Effects/Comets/Sm-comt2", FrameRange("FBAL6-", 1, 16), 20, true, C)}});
    sheets.push_back({"magic_bolt", {_Clip("Fly", "Effects/Comets/Sm-comt1", FrameRange("COMT6-", 1, 5), 15, true, C),
                                     _Clip("Idle", "Effects/Comets/Sm-comt1", FrameRange("COMT6-", 1, 5), 15, true, C)}});
    // Smoke is the tail of Idle. Its centre comes from frames 11 to 15 alone, so it can differ
    // from Idle's, and those five frames are then stored a second time.
    sheets.push_back({"explosion", {_Clip("Idle", "Effects/splode", FrameRange("EXPLO-", 1, 15), 20, false, C),
                                    _Clip("Smoke", "Effects/splode", FrameRange("EXPLO-", 11, 15), 12, false, C)}});
    sheets.push_back({"shockwave", {_Clip("Idle", "Effects/splode", FrameRange("SHOCK-", 1, 14), 24, false, C)}});
    sheets.push_back({"burst", {_Clip("Idle", "Effects/splode", FrameRange("WHIRL-", 1, 16), 24, false, C)}});
    // Left on the ground anchor, unlike the effects around it; each clip has its own prefix and
    // lookup.
    sheets.push_back({"blood", {_Clip("Idle", "Effects/Spurt", FrameRange("SPURT-", 1, 3), 10, false),
                                _Clip("Left", "Effects/Spurt", FrameRange("SPRTL-", 1, 4), 10, false),
                                _Clip("Right", "Effects/Spurt", FrameRange("SPRTR-", 1, 4), 10, false)}});
    sheets.push_back({"hit_spark", {_Clip("Idle", "Effects/Sparks", FrameRange("SPARK-", 1, 10), 30, false, C)}});
    // Warn loops the first five frames of Idle. As with Smoke above, its centre is taken from
    // fewer frames, so they are shared only if both centres agree.
    sheets.push_back({"magic_circle", {_Clip("Idle", "Effects/Magic", FrameRange("MAGC1-", 1, 14), 14, false, C),
                                       _Clip("Warn", "Effects/Magic", FrameRange("MAGC1-", 1, 5), 10, true, C)}});
    // With one centred frame the bounds equal the crop, so the pivot comes out at exactly (0.5,
    // 0.5).
    sheets.push_back({"book", {_Clip("Idle", "Items/Paper", FrameRange("PAPER-", 6, 6), 1, true, C)}});
    // Anchored to the ground, so the flames stand on their base instead of being centred on it.
    sheets.push_back({"fire", {_Clip("Idle", "Effects/fire", FrameRange("FIRE1-", 1, 6), 12, true)}});
    // Three sizes of one frame each, with Idle in the middle of the file order of names but first
    // in the sheet. Centring also avoids the feet search, which skips near-black pixels.
    sheets.push_back({"shadow", {_Clip("Idle", "Effects/Shadows", FrameRange("SHADW-", 2, 2), 1, true, C),
                                 _Clip("Large", "Effects/Shadows", FrameRange("SHADW-", 1, 1), 1, true, C),
                                 _Clip("Small", "Effects/Shadows", FrameRange("SHADW-", 3, 3), 1, true, C)}});
    return sheets;
}
