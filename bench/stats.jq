# The statistics and tables of scripts/bench, in one place. Timings come as
# mrd_in_turn and hyperfine write them: {"results": [{"command", "times"}]},
# mrd_in_turn adding "max_rss_kb".

def median: sort | if length == 0 then null
  elif length % 2 == 1 then .[length / 2 | floor]
  else (.[length / 2 - 1] + .[length / 2]) / 2 end;
def ratio(a; b): if a == null or b == null or b == 0 then null else a / b end;
# The median of the per-round ratios of two commands timed in turn: a slow
# spell of the machine falls on both runs of a round and cancels out.
def paired($a; $b): if ($a // []) == [] or ($b // []) == [] then null
  else [range($a | length) | $a[.] / $b[.]] | median end;
def round3: if . == null then "-" else (. * 1000 | round) / 1000 | tostring end;
def ms: if . == null then "-" else (. * 1000 | round3) + " ms" end;
def secs: if . == null then "-" else (. | round3) + " s" end;
def mib: if . == null then "-" else (. / 1024 * 10 | round) / 10 | tostring + " MiB" end;
def verdict(value; limit): if value == null then "not measured"
  elif value <= limit then "met" else "missed" end;

# The median time (seconds) and peak memory (kB) of each command, by name.
def medians: [.results[] | {key: .command, value: {time: (.times | median), times: .times,
                                                   cpu: (.cpu_times // [] | median),
                                                   rss: (.max_rss_kb // [] | median)}}]
             | from_entries;

# Objectives agree within 1e-6, relative to the larger magnitude (at least 1).
def same_objective(a; b): ((a - b) | fabs) <= 1e-6 * ([1, (a | fabs), (b | fabs)] | max);

# One model of the corpus, as scripts/bench records it: name, rows, cols,
# ints, over_cap (null, or the programs that outlasted the cap), and m and g
# (mipshell and glpsol) with status, objective, times and medians.
def agrees: .m.status == .g.status and
  (if (.m.status | test("optimal|feasible")) then same_objective(.m.objective; .g.objective)
   else true end);
def time_ratio: paired(.m.times; .g.times);
def rss_ratio: ratio(.m.rss; .g.rss);
def mip: .ints > 0;

def model_table:
  "| model | rows | columns | integer | mipshell | glpsol | agree | mipshell time | glpsol time | time ratio | mipshell memory | glpsol memory | memory ratio |",
  "|---|--:|--:|--:|---|---|---|--:|--:|--:|--:|--:|--:|",
  (.[] | "| \(.name) | \(.rows) | \(.cols) | \(.ints) | \(.m.status) | \(.g.status) | " +
         (if .over_cap then "over the cap: \(.over_cap | split(" ") | join(" and "))" elif agrees then "yes" else "NO" end) +
         " | \(.m.time | secs) | \(.g.time | secs) | \(time_ratio | round3) | \(.m.rss | mib) | " +
         "\(.g.rss | mib) | \(rss_ratio | round3) |");

# The targets over the models that both programs solved within the cap.
def corpus_summary:
  (map(select(.over_cap == null))) as $done
  | ($done | map(time_ratio) | median) as $median
  | ($done | max_by(time_ratio)) as $worst
  | ($done | map(select(mip))) as $mips
  | ratio($mips | map(.m.time) | add; $mips | map(.g.time) | add) as $mip_total
  | ($done | map(rss_ratio) | median) as $memory
  | ($done | map(select(.name == "singleton_1000000"))[0] // null | if . then time_ratio else null end)
    as $singleton
  | (map(select(.over_cap == "mipshell")) | map(.name)) as $slow
  | "| figure | measured | target | |",
    "|---|---|---|---|",
    "| models that agree (status, objective within 1e-6) | \($done | map(select(agrees)) | length) of \($done | length) | all | \(if ($done | all(agrees)) then "met" else "missed" end) |",
    "| median time ratio, mipshell / glpsol | \($median | round3) | <= 0.9 | \(verdict($median; 0.9)) |",
    "| largest time ratio | \($worst | time_ratio | round3) (\($worst.name))" +
      (if ($slow | length) > 0 then "; over the cap for mipshell only: \($slow | join(", "))" else "" end) +
      " | <= 1.5 | \(if ($slow | length) > 0 then "missed" else verdict($worst | time_ratio; 1.5) end) |",
    "| total time of the \($mips | length) MIPs, mipshell / glpsol | \($mip_total | round3) | <= 0.8 | \(verdict($mip_total; 0.8)) |",
    "| median peak-memory ratio | \($memory | round3) | <= 0.8 | \(verdict($memory; 0.8)) |",
    "| singleton rows at 10^6, time ratio | \($singleton | round3) | <= 1.2 | \(verdict($singleton; 1.2)) |";

# The same corpus against both peers, glpsol and cbc ("cbc FILE solve"): the
# models that mipshell and glpsol solved within the cap, cbc's times where
# it did too. Below 10 ms the faster peer's time may be exceeded by 1 ms.
def has_cbc: (.cbc_over_cap | not) and .c.time != null;
def agrees_with_cbc: .m.status == .c.status and
  (if (.m.status | test("optimal|feasible")) then same_objective(.m.objective; .c.objective)
   else true end);
def faster_peer: if has_cbc then ([.g.time, .c.time] | min) else .g.time end;
def peer_ratio: ratio(.m.time; faster_peer);
def within_peers: if faster_peer < 0.01 then .m.time <= faster_peer + 0.001
  else peer_ratio <= 1.5 end;
def peer_summary:
  (map(select(.over_cap == null))) as $done
  | ($done | map(select(has_cbc))) as $with_cbc
  | ($done | map(select(within_peers | not))) as $slow
  | ($with_cbc | map(select(mip))) as $mips
  | ($mips | map(.m.time) | add) as $m_total
  | ([($mips | map(.g.time) | add), ($mips | map(.c.time) | add)] | min) as $peer_total
  | ratio($m_total; $peer_total) as $mip_ratio
  | ($with_cbc | map(paired(.m.times; .c.times)) | median) as $median_cbc
  | ($done | map(time_ratio) | median) as $median_glpsol
  | "| against glpsol and cbc | measured | target | |",
    "|---|---|---|---|",
    "| models cbc solved within the cap that agree (status, objective within 1e-6) | \($with_cbc | map(select(agrees_with_cbc)) | length) of \($with_cbc | length); over the cap for cbc: \($done | map(select(has_cbc | not)) | length) | all | \(if ($with_cbc | all(agrees_with_cbc)) then "met" else "missed" end) |",
    "| models where mipshell is more than 1.5 times the faster peer (under 10 ms: more than 1 ms slower) | \($slow | length)\(if ($slow | length) > 0 then ": " + ($slow | map("\(.name) \(peer_ratio | round3)") | join(", ")) else "" end) | none | \(if ($slow | length) == 0 then "met" else "missed" end) |",
    "| total time of the \($mips | length) MIPs cbc solved, mipshell / the faster peer's total | \($mip_ratio | round3) | <= 0.6 | \(verdict($mip_ratio; 0.6)) |",
    "| median time ratio, mipshell / glpsol | \($median_glpsol | round3) | <= 0.9 | \(verdict($median_glpsol; 0.9)) |",
    "| median time ratio, mipshell / cbc | \($median_cbc | round3) | <= 0.9 | \(verdict($median_cbc; 0.9)) |";

# Each model's times against both peers, with what auto chose and each
# engine alone (one round; "-" over the cap).
def cbc_table:
  "| model | integer | mipshell | cbc | agree | auto chose | mipshell time | GLPK engine alone | CBC engine alone | glpsol time | cbc time | ratio to the faster peer |",
  "|---|--:|---|---|---|---|--:|--:|--:|--:|--:|--:|",
  (.[] | "| \(.name) | \(.ints) | \(.m.status) | \(.c.status) | " +
         (if .cbc_over_cap then "over the cap: cbc" elif .over_cap then "-" elif agrees_with_cbc then "yes" else "NO" end) +
         " | \(.chose // "-") | \(.m.time | secs) | \(.engines.glpk | secs) | \(.engines.cbc | secs)" +
         " | \(.g.time | secs) | \(if .cbc_over_cap then "-" else (.c.time | secs) end) | " +
         "\(if .over_cap then "-" else (peer_ratio | round3) end) |");

# Reading the driver's large model alone: mipshell's read against glpsol's
# --check, and mipshell's read of a model ten times larger, from two
# mrd_in_turn runs given as one array.
def reading_summary:
  (.[0] | medians) as $m | (.[1] | medians) as $ten
  | paired($m.mipshell.times; $m.glpsol.times) as $time
  | ratio($m.mipshell.rss; $m.glpsol.rss) as $memory
  | ratio($ten.mipshell10.time; $m.mipshell.time) as $growth
  | "| reading the driver's model | mipshell | glpsol --check | ratio | target | |",
    "|---|--:|--:|--:|---|---|",
    "| time at 10^6 compounds | \($m.mipshell.time | secs) | \($m.glpsol.time | secs) | \($time | round3) | <= 0.25 | \(verdict($time; 0.25)) |",
    "| peak memory at 10^6 compounds | \($m.mipshell.rss | mib) | \($m.glpsol.rss | mib) | \($memory | round3) | <= 0.5 | \(verdict($memory; 0.5)) |",
    "| time at 10^7 compounds, against 10^6 | \($ten.mipshell10.time | secs) | | \($growth | round3) | <= 11 | \(verdict($growth; 11)) |",
    "| peak memory at 10^7 compounds | \($ten.mipshell10.rss | mib) | | | | |";

# The whole run against its floor and against glpsol, from one mrd_in_turn run.
def whole_summary:
  medians as $m
  | def to_floor(c): paired($m[c].times; $m.floor.times) | round3;
  "| command | median | ratio to the floor | target | |",
    "|---|--:|--:|---|---|",
    "| floor: mrd_launch mrd_noop (system() of a static no-op) | \($m.floor.time | ms) | 1 | | |",
    "| whole run: min_reaction_damage | \($m.tool.time | ms) | \(to_floor("tool")) | <= 1.5 | \(verdict(paired($m.tool.times; $m.floor.times); 1.5)) |",
    "| mipshell alone: mrd_launch mipshell | \($m.shell.time | ms) | \(to_floor("shell")) | <= 1.15 | \(verdict(paired($m.shell.times; $m.floor.times); 1.15)) |",
    "| glpsol --lp min_reaction_damage.lp | \($m.glpsol.time | ms) | \(to_floor("glpsol")) | | |",
    "| the solver shell's own work (mipshell alone less the floor) | \($m.shell.time - $m.floor.time | ms) | | | |",
    "| the tool's own work (whole run less mipshell alone) | \($m.tool.time - $m.shell.time | ms) | | | |";

# Each command of a hyperfine run with its median.
def pieces: "| command | median |", "|---|--:|",
  (.results[] | "| `\(.command)` | \(.times | median | ms) |");

# Google Benchmark's medians over the repetitions (the one run if there is one).
def benchmarks: "| benchmark | time per iteration | lines/s | time per line |", "|---|--:|--:|--:|",
  ([.benchmarks[] | select(.aggregate_name == "median" or .run_type == "iteration")]
   | group_by(.run_name) | .[] | (map(select(.aggregate_name == "median")) + .)[0]
   | "| \(.run_name) | \(.real_time | round3) \(.time_unit) | \(.["lines/s"] / 1e6 | round3) M |" +
     " \(if .["s/line"] then (.["s/line"] * 1e9 | round | tostring) + " ns" else "-" end) |");

# The engines on one set of models, as scripts/bench's engine_set records
# them: {set, name, ints, limit, reference: {status, objective}, runs: {COMMAND:
# {status, objective, time, cpu, rss}}}, COMMAND one of auto, glpk, cbc, clp
# (LPs only), glpsol, cbc-program and highs (where present). A run counts
# as answered when it gave a definite outcome (optimal, infeasible or
# unbounded) that does not contradict the model's reference; any other run
# counts at the set's time limit. Ratios allow 5 ms on top of the limit.
def answered: (.status // "") | test("optimal|infeasible|unbounded");
def kind: if test("infeasible") then "infeasible" elif test("unbounded") then "unbounded"
  elif test("optimal") then "optimal" else . end;
def contradicts($r): $r.status != "" and
  (if $r.status == "infeasible_or_unbounded" then (.status | kind) == "optimal"
   else (.status | kind) != $r.status or
     ($r.status == "optimal" and $r.objective != null and .objective != null and
      (same_objective(.objective; $r.objective) | not)) end);
def run_time($m; c): $m.runs[c] as $x
  | if $x == null then null elif ($x | answered) and (($x | contradicts($m.reference)) | not)
      and $x.time != null and $x.time <= $m.limit then $x.time else $m.limit end;
def own_engines: if .ints > 0 then ["glpk", "cbc"] else ["glpk", "cbc", "clp"] end;
def best_own: . as $m | [own_engines[] | run_time($m; .)] | min;
def best_peer: . as $m | [run_time($m; "glpsol"), run_time($m; "cbc-program")] | min;
def auto_time: . as $m | run_time($m; "auto");
def slack(a; b; f): a > f * b + 0.005;
def exceptions(best; f): map(select(slack(auto_time; best; f)))
  | map("\(.name) \(ratio(auto_time; best) | round3)");
def total(f): map(f) | add // 0;
def listed: if length == 0 then "none" else "\(length): " + join(", ") end;
def engine_summary:
  (.[0].set) as $set | (.[0].limit) as $limit
  | (map(select(.ints > 0))) as $mips | (map(select(.ints == 0))) as $lps
  | (exceptions(best_own; 1.5)) as $own15 | (exceptions(best_own; 2)) as $own2
  | (exceptions(best_peer; 1.5)) as $peer15 | (exceptions(best_peer; 2)) as $peer2
  | ratio(total(auto_time); total(best_own)) as $own_total
  | def peer_total(c): total(. as $m | run_time($m; c));
    ([($mips | peer_total("glpsol")), ($mips | peer_total("cbc-program"))] | min) as $mip_peer
  | ([($lps | peer_total("glpsol")), ($lps | peer_total("cbc-program"))] | min) as $lp_peer
  | ratio($mips | total(auto_time); $mip_peer) as $mip_ratio
  | ratio($lps | total(auto_time); $lp_peer) as $lp_ratio
  | (if any(.runs.highs != null) then ratio($mips | total(auto_time); $mips | peer_total("highs"))
     else null end) as $highs_ratio
  | (map(. as $m | select(.runs.auto | answered and (contradicts($m.reference) | not))) | length)
    as $solved
  | (map(. as $m | select(.runs.auto | answered and contradicts($m.reference))) | map(.name))
    as $wrong
  | "| \($set): \(length) models (\($mips | length) MIPs), limit \($limit) s | measured | target | |",
    "|---|---|---|---|",
    "| models auto answered, none against the reference | \($solved) of \(length); against the reference: \($wrong | listed) | \(if $set == "hard" then "at least 14 of 16, none against" else "none against" end) | \(if ($wrong | length) > 0 or ($set == "hard" and $solved < 14) then "missed" else "met" end) |",
    "| auto over 1.5 times the faster engine alone (+5 ms) | \($own15 | listed) | none | \(if ($own15 | length) == 0 then "met" else "missed" end) |",
    "| auto over 2 times the faster engine alone (+5 ms) | \($own2 | listed) | none | \(if ($own2 | length) == 0 then "met" else "missed" end) |",
    "| auto over 1.5 times the faster of glpsol and cbc (+5 ms) | \($peer15 | listed) | none | \(if ($peer15 | length) == 0 then "met" else "missed" end) |",
    "| auto over 2 times the faster of glpsol and cbc (+5 ms) | \($peer2 | listed) | none | \(if ($peer2 | length) == 0 then "met" else "missed" end) |",
    "| total, auto / the sum of each model's faster engine alone | \($own_total | round3) (\(total(auto_time) | secs) wall, \(total(.runs.auto.cpu // 0) | secs) CPU) | <= 1.2 | \(verdict($own_total; 1.2)) |",
    "| MIP total, auto / the faster peer's total | \($mip_ratio | round3) | <= 0.6 | \(verdict($mip_ratio; 0.6)) |",
    "| MIP total, auto / HiGHS's | \($highs_ratio | round3) | <= 0.7 | \(verdict($highs_ratio; 0.7)) |",
    "| LP total, auto / the faster peer's total | \($lp_ratio | round3) | <= 1 | \(verdict($lp_ratio; 1)) |",
    (if $set == "hard" then
       ratio(total(auto_time); total(. as $m | run_time($m; "cbc-program"))) as $cbc
       | "| total, auto / cbc's (unsolved at \($limit) s) | \($cbc | round3) | <= 1 | \(verdict($cbc; 1)) |"
     else empty end);

# Each model of a set: the outcome of auto against the reference, then every
# command's wall time (auto's CPU time beside it; "-" where it did not run,
# "over" where it gave no answer or one against the reference).
def engine_table:
  def cell(c): . as $m | .runs[c] as $x
    | if $x == null then "-" elif ($x | answered) and (($x | contradicts($m.reference)) | not)
        then ($x.time | secs) else "over (\($x.status))" end;
  "| model | integer | reference | auto | auto wall | auto CPU | GLPK alone | CBC alone | CLP alone | glpsol | cbc | HiGHS |",
  "|---|--:|---|---|--:|--:|--:|--:|--:|--:|--:|--:|",
  (.[] | "| \(.name) | \(.ints) | \(if .reference.status == "" then "-" else .reference.status + (if .reference.objective != null then " \(.reference.objective)" else "" end) end) | \(.runs.auto.status) \(.runs.auto.objective // "") | \(cell("auto")) | \(.runs.auto.cpu | secs) | \(cell("glpk")) | \(cell("cbc")) | \(cell("clp")) | \(cell("glpsol")) | \(cell("cbc-program")) | \(cell("highs")) |");

# Peak memory solving the driver's model at 10^6 compounds (a model of the
# examples set), mipshell against glpsol.
def driver_memory($compounds):
  (map(select(.name == "min_reaction_damage_\($compounds)"))[0] // null) as $d
  | ratio($d.m.rss; $d.g.rss) as $r
  | "| peak memory solving the driver's model at \($compounds) compounds, mipshell / glpsol | \($r | round3) (\($d.m.rss | mib) against \($d.g.rss | mib)) | <= 1.2 | \(verdict($r; 1.2)) |";

# The continuous convex QPs (scripts/bench's set qp). A peer agrees on a
# model where it answered within the limit as the shell did (the same
# status, the objectives within 1e-6); totals are taken over the models
# where both agree.
def qp_agrees($m; c): $m.runs[c] as $x
  | $x != null and ($x | answered) and ($m.runs.mipshell | answered)
    and (($x.status | kind) == ($m.runs.mipshell.status | kind))
    and ($x.status != "optimal" or same_objective($x.objective; $m.runs.mipshell.objective))
    and $x.time != null and $x.time <= $m.limit;
def qp_against(c; peer):
  (map(. as $m | select(qp_agrees($m; c)))) as $both
  | ($both | map(.runs.mipshell.time) | add // 0) as $m_wall
  | ($both | map(.runs[c].time) | add // 0) as $p_wall
  | ($both | map(.runs.mipshell.cpu // 0) | add // 0) as $m_cpu
  | ($both | map(.runs[c].cpu // 0) | add // 0) as $p_cpu
  | (map(. as $m | select(.runs[c] != null and (qp_agrees($m; c) | not))
      | "\(.name) (\(.runs[c].status)\(if .runs[c].objective != null then " \(.runs[c].objective)" else "" end))")) as $apart
  | "| mipshell / \(peer) on the \($both | length) models where both agree: wall | \(ratio($m_wall; $p_wall) | round3) (\($m_wall | secs) against \($p_wall | secs)) |",
    "| mipshell / \(peer), the same models: CPU | \(ratio($m_cpu; $p_cpu) | round3) (\($m_cpu | secs) against \($p_cpu | secs)) |",
    "| \(peer): no answer, or another | \($apart | listed) |";
def qp_summary:
  "| qp: \(length) continuous convex QPs, limit \(.[0].limit) s | measured |",
  "|---|---|",
  "| answered by mipshell | \(map(select(.runs.mipshell | answered)) | length) of \(length) |",
  (if any(.runs.highs != null) then qp_against("highs"; "HiGHS") else empty end),
  qp_against("clp"; "clp -barrier");
def qp_table:
  def cell(c): . as $m | .runs[c] as $x
    | if $x == null then "-"
      elif c == "mipshell" or qp_agrees($m; c) then "\($x.time | secs) (\($x.cpu | secs))"
      elif ($x | answered) then "differs: \($x.status) \($x.objective // "")"
      else "none: \($x.status)" end;
  "| model | rows | columns | mipshell | mipshell wall (CPU) | HiGHS wall (CPU) | clp -barrier wall (CPU) |",
  "|---|--:|--:|---|--:|--:|--:|",
  (.[] | "| \(.name) | \(.rows) | \(.cols) | \(.runs.mipshell.status) \(.runs.mipshell.objective // "") | \(cell("mipshell")) | \(cell("highs")) | \(cell("clp")) |");
