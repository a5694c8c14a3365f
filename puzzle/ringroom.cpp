// The room a board's outer ring of fields must waste (RingWaste in beamsearch.h).
//
// Why it is needed: with no blocks every field pairs its four sides into two strands (a mirror's
// two faces, or an empty field's two straight ways), so every side of the board where a beam can
// come in is joined to exactly one other such side: the board is a set of paths between "ports"
// (a board field's side facing off the board) plus loops. The beams take some of these paths; all
// the other ports are joined to each other too, and those paths take room from the beams. Near the
// end of a board's room that decides: on 6 x 6 a laser left of the top row reaches (6, 1) with at
// most 50 reflections, while the room (BoardFaces) leaves 54. A complete search only finds that by
// trying every way round the board, which on 8 x 8 no search finishes.
//
// A block ends the strands that meet it: a side facing a block is a port too, one no beam uses
// (a beam stops there).
//
// The bound walks the ring of fields next to the board's edge once, choosing each field's content,
// and follows the chains of strands along the ring. What it counts is sure to be lost whatever the
// inner fields hold:
//   - a ring field left empty, or a corner turned so that it has no face on the board (each has
//     room 1 in BoardFaces);
//   - a ring field's face on the board used by a path from a port no beam uses (that face is no
//     beam's);
//   - the inner fields' strands of such paths: a path from an unused port that goes into the board
//     takes at least one strand of an inner field, and one strand serves at most two such ends, so
//     half a face per end (only where that inner field has no block beside it: a strand that runs
//     into a block takes no room);
//   - a beam's first or last field that does not turn it: its end is not a reflection.
// Everything else is assumed to go the beams' way, so the bound never takes more than a real board
// loses. Two chains that cannot be (an unused port joined to a beam's, or two beams' ports joined)
// make a choice impossible.
#include <algorithm>
#include <vector>

#include "beamsearch.h"

namespace rb {
namespace {

// The end of a chain of strands along the ring, as far as the bound cares. A chain's end is a
// port (no beam's, or one of a beam's two) or a side towards the inner fields; kWrap stands for
// the chain that crosses where the walk round the ring starts, whose far end is met only at the
// walk's end. kInnerNearBlock is a side towards an inner field with a block beside it; a beam's
// port is kBeamPort + 2 * beam + 1 for its exit, + 0 for where it comes in.
enum End : int { kWrap = 0, kUnused = 1, kInner = 2, kInnerNearBlock = 3, kBeamPort = 4 };
constexpr int kEndKinds = kBeamPort + 2 * kLaserCount;
constexpr int kUnset = kEndKinds;  // the walk's first chain has not ended yet
constexpr int kImpossible = 1 << 20;

// The cost in half faces of a chain joining the ends a and b whose ring faces number `faces`, or
// kImpossible when no board has such a chain.
int ChainCost(int a, int b, int faces)
{
    if (a > b)
        std::swap(a, b);
    if (b >= kBeamPort) {
        if (a == kUnused)
            return kImpossible;
        if (a >= kBeamPort)  // a beam runs from its laser to its exit, never into another's
            return (a - kBeamPort) / 2 == (b - kBeamPort) / 2 && a != b ? 0 : kImpossible;
        return 0;  // a beam may take these faces
    }
    if (a == kUnused)
        return 2 * faces + (b == kInner ? 1 : 0);
    return 0;  // between two inner sides the chain may be a beam's
}

// A side of a ring field: towards the previous or the next ring field, towards the inner fields,
// or a port (off the board, with the ring field beyond it, or onto a block).
enum SideKind { kPrevious, kNextOne, kInward, kPort };

struct RingSide {
    SideKind kind = kPort;
    int end = kUnused;  // for a port: kUnused or the beam's end; inward: kInner or kInnerNearBlock
    bool open = false;  // on the board and no block: a face between two open sides is room
};

}  // namespace

int RingWaste(const StartBoard& start, const BeamTargets& targets, int limit)
{
    const int n = start.side;
    if (n < 3 || n > kMaxBoardSide || limit < 0)
        return 0;
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
            if (start.laserField[x][y])
                return 0;  // a beam from the board may run over the others' faces: not this bound's board
    const auto blocked = [&](Field f) { return start.OnBoard(f) && start.pieces[f.x][f.y] == Piece::Block; };

    // The beams' ports: each a different ring field.
    std::vector<std::pair<Field, int>> beamPorts;
    for (int i = 0; i < targets.count; ++i) {
        const BeamTarget& t = targets.at[i];
        if (!t.fromRing || t.count < 2)
            return 0;
        beamPorts.push_back({t.inPort, kBeamPort + 2 * i});
        beamPorts.push_back({t.exit, kBeamPort + 2 * i + 1});
    }
    for (size_t i = 0; i < beamPorts.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (beamPorts[i].first == beamPorts[j].first)
                return 0;
    const auto portEnd = [&](Field ring) {
        for (const auto& [f, end] : beamPorts)
            if (f == ring)
                return end;
        return int(kUnused);
    };

    // The ring fields clockwise from the top left corner.
    std::vector<Field> ring;
    for (int x = 0; x < n; ++x)
        ring.push_back({x, 0});
    for (int y = 1; y < n; ++y)
        ring.push_back({n - 1, y});
    for (int x = n - 2; x >= 0; --x)
        ring.push_back({x, n - 1});
    for (int y = n - 2; y >= 1; --y)
        ring.push_back({0, y});
    const int m = int(ring.size());

    // The walk's state: the chain crossing into the next ring field (its far end and the ring faces
    // on it so far), and what became of the first chain once it ended (kUnset until then).
    const int faceCap = limit + 1;  // more faces on one chain cost more than the limit anyway
    const int halfCap = 2 * (limit + 1);
    const int faceStates = faceCap + 1;
    struct State {
        int end, faces, wrapEnd, wrapFaces;
    };
    const auto index = [&](const State& s) {
        return ((s.end * faceStates + s.faces) * (kEndKinds + 1) + s.wrapEnd) * faceStates + s.wrapFaces;
    };
    const int states = kEndKinds * faceStates * (kEndKinds + 1) * faceStates;
    const auto decode = [&](int i) {
        const int wrapFaces = i % faceStates, wrapEnd = i / faceStates % (kEndKinds + 1);
        const int faces = i / faceStates / (kEndKinds + 1) % faceStates;
        return State{i / faceStates / (kEndKinds + 1) / faceStates, faces, wrapEnd, wrapFaces};
    };
    // The states reached so far, by their least cost in half faces; only a few of them are ever
    // reached, so the walk keeps a list of those.
    std::vector<int> cost(states, kImpossible), next(states, kImpossible);
    std::vector<int> live, nextLive;
    const auto offer = [&](const State& to, int total) {
        if (total >= kImpossible)
            return;
        const int i = index(to);
        if (next[i] >= kImpossible)
            nextLive.push_back(i);
        next[i] = std::min(next[i], std::min(total, halfCap));
    };
    const int first = index({kWrap, 0, kUnset, 0});
    cost[first] = 0;
    live.push_back(first);

    const Direction directions[] = {Direction::Right, Direction::Down, Direction::Left, Direction::Up};
    for (int k = 0; k < m; ++k) {
        const Field f = ring[k];
        const Field previous = ring[(k + m - 1) % m], following = ring[(k + 1) % m];
        RingSide sides[4];
        for (int s = 0; s < 4; ++s) {
            const Field beside = Next(f, directions[s]);
            const bool open = start.OnBoard(beside) && !blocked(beside);
            if (beside == previous)
                sides[s] = {kPrevious, kUnused, open};
            else if (beside == following)
                sides[s] = {kNextOne, kUnused, open};
            else if (open) {
                bool nearBlock = false;
                for (const Direction d : directions)
                    nearBlock = nearBlock || blocked(Next(beside, d));
                sides[s] = {kInward, nearBlock ? int(kInnerNearBlock) : int(kInner), true};
            } else
                sides[s] = {kPort, start.OnBoard(beside) ? int(kUnused) : portEnd(beside), false};
        }
        const Piece held = start.pieces[f.x][f.y];
        if (held == Piece::Block) {
            // No strand: the chain along the ring ends on the block and a new one starts beyond it.
            // A beam that would come in or leave through the block's own edge never does.
            bool beamsPort = false;
            for (const RingSide& side : sides)
                beamsPort = beamsPort || (side.kind == kPort && side.end >= kBeamPort);
            if (!beamsPort)
                for (const int i : live) {
                    const State from = decode(i);
                    if (from.end == kWrap)
                        offer({kUnused, 0, kUnused, from.faces}, cost[i]);
                    else
                        offer({kUnused, 0, from.wrapEnd, from.wrapFaces}, cost[i] + ChainCost(from.end, kUnused, from.faces));
                }
        } else {
            const int room = FaceRoom(start, f);
            std::vector<Piece> contents;
            if (IsMirror(held))
                contents = {held};
            else
                contents = {Piece::Empty, Piece::Slash, Piece::Backslash};

            for (const Piece content : contents) {
                // The two strands of the field: pairs of sides.
                int partner[4];
                for (int s = 0; s < 4; ++s) {
                    const Direction leaving = Turn(content, Opposite(directions[s]));
                    partner[s] = int(std::find(directions, directions + 4, leaving) - directions);
                }
                const bool turns = IsMirror(content);
                // Whether the strand through side s is a face that counts as room.
                const auto roomFace = [&](int s) { return turns && sides[s].open && sides[partner[s]].open; };
                // What the field costs whatever chains run through it: its room less its faces on the
                // board, and a beam's end that does not turn.
                int fixed = 0, facesOnBoard = 0;
                int incoming = -1, outgoing = -1;
                for (int s = 0; s < 4; ++s) {
                    if (sides[s].kind == kPrevious)
                        incoming = s;
                    if (sides[s].kind == kNextOne)
                        outgoing = s;
                    if (roomFace(s))
                        ++facesOnBoard;  // counted from both its sides
                    if (!turns && sides[s].kind == kPort && sides[s].end >= kBeamPort)
                        fixed += 2;
                }
                fixed += 2 * (room - facesOnBoard / 2);
                // Strands that touch neither neighbour along the ring: port to port or port to inside.
                for (int s = 0; s < 4; ++s) {
                    const int t = partner[s];
                    if (s < t && sides[s].kind != kPrevious && sides[s].kind != kNextOne &&
                        sides[t].kind != kPrevious && sides[t].kind != kNextOne) {
                        fixed += ChainCost(sides[s].end, sides[t].end, 0);
                    }
                }
                if (fixed >= kImpossible)
                    continue;
                const int through = partner[incoming];
                const bool throughFace = roomFace(incoming);

                for (const int i : live) {
                    const State from = decode(i);
                    State to = from;
                    int total = cost[i] + fixed;
                    const int carried = std::min(faceCap, from.faces + (throughFace ? 1 : 0));
                    if (through == outgoing) {  // the chain runs on along the ring
                        to.faces = from.end >= kBeamPort ? 0 : carried;
                    } else {
                        // The chain ends here, at a port or towards the inside.
                        const int at = sides[through].end;
                        if (from.end == kWrap) {
                            to.wrapEnd = at;
                            to.wrapFaces = carried;
                        } else {
                            total += ChainCost(from.end, at, carried);
                        }
                        // A new chain starts on the strand leaving towards the next field.
                        const int begins = partner[outgoing];
                        to.end = sides[begins].end;
                        to.faces = roomFace(outgoing) && to.end < kBeamPort ? 1 : 0;
                    }
                    offer(to, total);
                }
            }
        }
        for (const int i : live)
            cost[i] = kImpossible;
        std::swap(cost, next);
        std::swap(live, nextLive);
        nextLive.clear();
    }

    // The chain crossing the start is the first chain: join its two ends.
    int least = kImpossible;
    for (const int i : live) {
        const State last = decode(i);
        int total;
        if (last.wrapEnd == kUnset)  // one loop all round the ring: its faces are no beam's
            total = last.end == kWrap ? cost[i] + 2 * last.faces : kImpossible;
        else
            total = cost[i] + ChainCost(last.end, last.wrapEnd, std::min(faceCap, last.faces + last.wrapFaces));
        least = std::min(least, total);
    }
    if (least >= kImpossible)
        return limit + 1;
    return std::min(limit + 1, (least + 1) / 2);
}

}  // namespace rb
