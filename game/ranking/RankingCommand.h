#pragma once
// `game ranking top10|profile|ack [--ranking-endpoint URL] [--user-id ID] [--user-name NAME]
// [--score N] [--settings FILE] [--ranking-ca PEM]`: one call to the score service without a
// window, for checking a service by hand and for scripts. Records go to stdout as one JSON object per line; a
// failure goes to stderr with exit status 1 (2 for a bad command line). Options not given
// come from the "ranking" section of the settings file (the player's own by default);
// --ranking-ca stands for its caFile, the authority of a service's own certificate.
namespace game {

// argv[1] is "ranking", argv[2] the call.
int RunRankingCommand(int argc, char** argv);

}  // namespace game
