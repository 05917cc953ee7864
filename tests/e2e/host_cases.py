#!/usr/bin/env python3
"""The end-to-end cases of tarvolin-host: one table, one ctest entry per case.

  host_cases.py --list [--host-bits 32|64]
                           prints the case names, for CMake: those for a
                           host of that kind (all without --host-bits)

A case about how a name reaches its file has "name", "unicode" or
"japanese" in its own name: the copy of the source tree under a Japanese
path with a space runs those again (run_from_unicode_checkout.py).

Placeholders in paths and arguments: {source} the source tree, {build} the
build folder, {models} Debian's assimp test models, {work} the case's own
empty folder, {out} the output file in it, {bits} the build's kind (32 or
64).

Per case:
  input     the IN.obj argument
  args      the rest of the command line
  exit      the expected exit code; with 0, tests/tools/check_obj_move.py
            judges the output against the move that the case's own
            --select, --target and --axes ask for (the items of a --select
            @FILE; without --target, the dialog as it opens)
  stdout    texts that must appear on stdout (besides the plug-in's name and
            command string, which every run that loads the plug-in prints)
  stderr    a regular expression the one line on stderr must match (paths
            as .*, since they may hold blanks)
  same      the output must be the input byte for byte
  existing  the output file exists before the run with these bytes; a run
            that fails must leave them as they were
  program   "wrapper" (tools/tarvolin-host, the default), or "refused_host"
            (a build of the host lacking one host function, run through
            tools/wine-run)
  cwd       the folder the host runs in (default {work})
  press     interactive run: press this button of the dialog (1 OK, 2 Cancel,
            0 none)
  interrupt with press 0: once the dialog is up, Ctrl-C (SIGINT) to the
            Windows program
  files     {name: bytes}: files made in {work} before the run, which must
            be there, unchanged, afterwards
  sparse    {name: size}: files of that many zero bytes made in {work},
            taking no disk space
  output    the name of {out} in {work} (default out.obj); "-" for standard
            output, which then holds the mesh (the report goes to stderr)
  link      with existing: {out} is a "symbolic" or "hard" link to
            target.obj, which holds the existing bytes; a symbolic link must
            stay and its target get the text, a hard-linked output becomes
            a file of its own and target.obj must keep the old bytes.
            "dangling": {out} is a symbolic link to target.obj, which does
            not exist; the run must create it
  mode      with existing: the existing output's permission bits, which
            must stay (a new output must have those of the umask)
  umask     the umask the run is started with
  hold_server
            another run's Wine server, started under umask 0, holds the
            prefix before the run
  note      a regular expression for a line on stderr, before the rest,
            that a run which succeeds writes too
  stdin     a file the run gets as standard input
  fifo      {name: file}: FIFOs made in {work}, each with a writer that
            writes the file's bytes into it
  fifo_writer_late_s
            the FIFOs' writers open them this many seconds after the run
            has started
  copies    {name: file}: copies of files made in {work} under these names
  input     None: no input word at all (`reads` then names the file, in
            cwd, that the run reads as its input, given among the args)
  plain     the run only prints (its help, its version): no plug-in, no
            output
  no_display
            the run is started without DISPLAY
  stdout_closed
            standard output is a pipe whose reading end has closed
  bits      the case is about the limits of a host of this kind only (32 or
            64); without it a case belongs to both
"""
import sys

MODELS = "{models}"
HOUSE = "{source}/samples/house.obj"
TWO_VERTICES = b"v 1 2 3\nv 4 5 6\n"
# Beyond the range of a float once the second vertex moves by 1e38 along x.
FAR_VERTICES = b"v 0 0 0\nv 3e38 0 0\n"
# An existing output far longer than the new text: none of its tail may stay.
LONG_OLD_OUTPUT = b"# an older and much longer file\n" + b"v 9.87654321 9.87654321 9.87654321\n" * 40000
# More than 1 MiB of face lines after the last v line, the usual shape.
FACES_AFTER_THE_VERTICES = b"".join(b"v %d 0.5 -%d\n" % (i, i) for i in range(1, 7)) + \
    b"f 1 2 3\nf 4 5 6\nf 1 3 5\n" * 50000
# Latin-1 bytes in a name (0xE9, 0xE8), as Python names them on Linux.
LATIN1_E_ACUTE = "m\udce9.obj"
LATIN1_E_GRAVE = "m\udce8.obj"
# A Windows command line holds at most 32767 characters.
LONG_SELECTION = ",".join(["1"] * 17000)

CASES = [
    # --- the command moves the mesh ---------------------------------------
    dict(name="sample_chimney_over_origin",
         # Relative paths, as a user types them from the source tree.
         cwd="{source}", input="samples/house.obj",
         args=["-o", "{out}", "--select", "11-18", "--target", "0,10,0", "--axes", "xz"],
         exit=0,
         # By hand: the chimney's corners are x 1 and 1.5, y 3.5 and 5, z -1
         # and -0.5; Y is off, so only x and z reach the origin.
         stdout=["before     centroid of the selection (1.250000, 4.250000, -0.750000)",
                 "dialog     typed X \"0\", Y \"10\", Z \"0\"; X on, Y off, Z on; pressed OK",
                 "result     MQModifyObject returned 1",
                 "after      centroid of the selection (0.000000, 4.250000, 0.000000)"]),
    dict(name="box_all_vertices_all_axes",
         input=MODELS + "/box.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0,
         stdout=["mesh", "8 vertices, 8 selected"]),
    dict(name="spider_typed_texts_read_as_the_dialog_reads_them",
         # "1,5" reads as 1 (a comma is no decimal point), "2.5d1" as 25.
         input=MODELS + "/spider.obj",
         args=["-o", "{out}", "--select", "1,4,7-12", "--target", "1,5;2.5d1;-7.25"],
         exit=0,
         stdout=["dialog     typed X \"1,5\", Y \"2.5d1\", Z \"-7.25\"; X on, Y on, Z on; pressed OK"]),
    dict(name="wuson_every_vertex_along_y_only",
         input=MODELS + "/WusonOBJ.obj",
         args=["-o", "{out}", "--select", "all", "--target", "0.1,0.2,0.3", "--axes", "y"],
         exit=0),
    dict(name="vertex_colours_after_the_coordinates_are_kept",
         input=MODELS + "/cube_with_vertexcolors.obj",
         # Y is typed but off: the selection's y (0.5) would go to -4.
         args=["-o", "{out}", "--select", "2,4,6,8", "--target", "2,-4,0.5", "--axes", "zx"],
         exit=0),
    dict(name="last_line_without_line_ending",
         # Leading blanks, a bare trailing point and a bare leading point.
         input=MODELS + "/box_without_lineending.obj",
         args=["-o", "{out}", "--select", "5-8", "--target", "1e3, +3.,.5"],
         exit=0),
    dict(name="crlf_line_endings_are_kept",
         input=MODELS + "/cube_mtllib_after_g.obj",
         args=["-o", "{out}", "--select", "1-4", "--target", "-3,4.75,0.125"],
         exit=0),
    dict(name="no_axis_on_writes_the_input_unchanged",
         input=MODELS + "/box.obj",
         args=["-o", "{out}", "--select", "1", "--target", "5,5,5", "--axes", ""],
         exit=0, same=True,
         stdout=["X off, Y off, Z off; pressed OK", "result     MQModifyObject returned 1"]),
    dict(name="existing_output_is_replaced",
         input=HOUSE, existing=b"an older file\n",
         args=["-o", "{out}", "--select", "all", "--target", "-1,-2,-3"],
         exit=0),

    # --- names and files as a user's ---------------------------------------
    dict(name="unicode_names_in_and_out",
         # The name without its accent is there too: it must not be read.
         files={"café 😀 한글.obj": TWO_VERTICES, "cafe.obj": b"v 9 9 9\n"},
         input="{work}/café 😀 한글.obj", output="résultat 😀.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0,
         stdout=["café 😀 한글.obj: 2 vertices, 2 selected", "résultat 😀.obj"]),
    dict(name="japanese_relative_names",
         files={"家の 模型.obj": TWO_VERTICES}, input="家の 模型.obj", output="移動後 の家.obj",
         args=["-o", "移動後 の家.obj", "--select", "2", "--target", "0,0,0", "--axes", "yz"],
         exit=0, stdout=["wrote      移動後 の家.obj"]),
    dict(name="output_is_the_input_itself",
         files={"self.obj": TWO_VERTICES}, input="{work}/self.obj", output="self.obj",
         args=["-o", "{out}", "--select", "1", "--target", "-1,-1,-1"],
         exit=0),
    dict(name="byte_order_mark_is_read_and_kept",
         files={"bom.obj": b"\xef\xbb\xbf" + TWO_VERTICES}, input="{work}/bom.obj",
         args=["-o", "{out}", "--select", "all", "--target", "0,0,0"],
         exit=0, stdout=["2 vertices, 2 selected"]),
    dict(name="symbolic_link_output_is_written_through",
         input=HOUSE, existing=b"an older file\n", link="symbolic", mode=0o640,
         args=["-o", "{out}", "--select", "all", "--target", "-1,-2,-3"],
         exit=0),
    dict(name="hard_linked_output_is_replaced_and_its_other_link_keeps_the_old_text",
         # Both names cannot get the new text at the same instant: keeping
         # each whole wins, and the run says so before it starts.
         input=HOUSE, existing=b"an older file\n", link="hard",
         args=["-o", "{out}", "--select", "1-4", "--target", "5,5,5"],
         exit=0,
         note=r"tarvolin-host: .*out\.obj has 2 hard links: it is written as a new file, and its other links "
              r"keep the old text"),
    dict(name="dangling_symbolic_link_output_creates_its_target",
         input=HOUSE, link="dangling", umask=0o027,
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0),
    dict(name="existing_output_longer_than_the_new_text",
         input=HOUSE, existing=LONG_OLD_OUTPUT,
         args=["-o", "{out}", "--select", "5-9", "--target", "0.5,0.25,0.125"],
         exit=0),
    dict(name="mebibyte_of_faces_after_the_last_moved_vertex",
         files={"faces.obj": FACES_AFTER_THE_VERTICES}, input="{work}/faces.obj",
         existing=FACES_AFTER_THE_VERTICES[:-3000] + b"# older\n",
         args=["-o", "{out}", "--select", "all", "--target", "-1,-2,-3"],
         exit=0),
    dict(name="new_output_takes_the_callers_umask_not_the_servers",
         input=HOUSE, umask=0o077, hold_server=True,
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3"],
         exit=0),
    dict(name="input_name_not_valid_utf8_is_refused",
         # Wine would read the file named with 0xE8 instead.
         files={LATIN1_E_ACUTE: TWO_VERTICES, LATIN1_E_GRAVE: b"v 9 9 9\n"}, input="{work}/" + LATIN1_E_ACUTE,
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: the argument .*/m\\xe9\.obj is not valid UTF-8, the encoding in which "
                        r"Wine reads the command line, so the program would get another text; rename the file it "
                        r"names"),
    dict(name="output_name_not_valid_utf8_is_written_by_its_exact_bytes",
         # The wrapper places the output itself; the file named with 0xE8
         # must stay as it was.
         files={LATIN1_E_GRAVE: b"v 9 9 9\n"}, input=HOUSE, output=LATIN1_E_ACUTE,
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0, stdout=["m\\xe9.obj"]),

    # --- streams ------------------------------------------------------------
    dict(name="standard_input_to_standard_output",
         input="-", stdin=HOUSE, output="-",
         args=["-o", "-", "--select", "11-18", "--target", "0,10,0", "--axes", "xz"],
         exit=0,
         stdout=["mesh       standard input: 26 vertices, 8 selected", "wrote      standard output"]),
    dict(name="fifo_input_is_read_to_its_end",
         fifo={"pipe.obj": HOUSE}, input="{work}/pipe.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0, stdout=["pipe.obj: 26 vertices, 26 selected"]),
    dict(name="endless_input_is_refused_at_what_the_program_holds",
         input="/dev/zero", existing=b"kept\n",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot read .*zero: it goes on past the \d+ MB that this <host-bits> "
                        r"program can hold"),
    dict(name="output_permission_bits_are_kept",
         input=HOUSE, existing=b"an older file\n", mode=0o600,
         args=["-o", "{out}", "--select", "1", "--target", "0,0,0"],
         exit=0),
    dict(name="read_only_output_is_refused",
         input=HOUSE, existing=b"kept\n", mode=0o444,
         args=["-o", "{out}", "--select", "1", "--target", "0,0,0"],
         exit=2, stderr=r"tarvolin-host: cannot write .*out\.obj: it is read-only"),
    # The plug-in itself refuses a move that would leave a finite coordinate
    # infinite, so the output stays as it was; the host application's own
    # guard against writing such a number is tested in obj_mesh_test.
    dict(name="result_beyond_float_range_is_not_written",
         files={"far.obj": FAR_VERTICES}, input="{work}/far.obj", existing=b"kept\n",
         args=["-o", "{out}", "--select", "1", "--target", "1e38,0,0", "--axes", "x"],
         exit=1, stdout=["MQModifyObject returned 0 after OK: the plug-in declines a move that would take a "
                         "coordinate beyond the range of a float (3.4e38), or that it has no memory for; nothing "
                         "moved"]),
    dict(name="input_larger_than_a_32_bit_program_holds",
         sparse={"huge.obj": 1536 << 20}, input="{work}/huge.obj", existing=b"kept\n",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot read .*huge\.obj: it is larger than the \d+ MB that this "
                        r"32-bit program can hold",
         # A 64-bit host reads it whole.
         bits=32),
    dict(name="output_name_longer_than_a_file_name_holds",
         input=HOUSE, output="n" * 300 + ".obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot write .*n\.obj: a part of the name is longer than the 255 "
                        r"bytes a file name holds"),
    dict(name="selection_from_a_file",
         files={"chimney.txt": b"11\n12-14, 15\r\n16-18\n"},
         cwd="{source}", input="samples/house.obj",
         args=["-o", "{out}", "--select", "@{work}/chimney.txt", "--target", "0,10,0", "--axes", "xz"],
         exit=0, stdout=["26 vertices, 8 selected"]),
    dict(name="selection_file_missing",
         input=HOUSE, args=["-o", "{out}", "--select", "@{work}/nosuch.txt", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: --select: cannot read .*nosuch\.txt: no such file"),
    dict(name="command_line_too_long_for_windows",
         input=HOUSE, args=["-o", "{out}", "--select", LONG_SELECTION, "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: the command line is \d+ characters long, more than the 32767 "
                        r"Windows takes; give a long selection as --select @FILE"),

    # --- messages a terminal can show, about the names as typed ----------
    dict(name="absolute_input_is_named_as_typed",
         files={"bad.obj": b"v 0 0 0\nv 1 2 3.1+e2\n"}, input="{work}/bad.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: <work>/bad\.obj:2: not a number: 3\.1\+e2"),
    dict(name="relative_names_stay_relative",
         files={"list.txt": b"1\n"}, input="./nosuch.obj",
         args=["-o", "{out}", "--select", "@./list.txt", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot read \./nosuch\.obj: no such file"),
    dict(name="plugin_that_does_not_exist_is_named_as_typed",
         input=HOUSE, existing=b"kept\n",
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3", "--plugin", "{work}/nosuch.dll"],
         exit=3, stderr=r"tarvolin-host: cannot load the plug-in <work>/nosuch\.dll: no such file"),
    dict(name="selection_file_with_a_byte_order_mark",
         files={"notepad.txt": b"\xef\xbb\xbf11-14\r\n15-18\r\n"},
         cwd="{source}", input="samples/house.obj",
         args=["-o", "{out}", "--select", "@{work}/notepad.txt", "--target", "0,10,0", "--axes", "xz"],
         exit=0, stdout=["26 vertices, 8 selected"]),
    dict(name="one_vertex_is_one_vertex",
         files={"one.obj": b"v 1 2 3\n"}, input="one.obj",
         args=["-o", "{out}", "--select", "1,2", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: --select: vertex 2 is out of range \(the mesh has 1 vertex\)"),
    dict(name="largest_float_just_below_the_halfway_point_moves",
         # Read as the largest float; the checker must judge it too.
         files={"edge.obj": b"v 340282356779733661637539395458142568447.9 0 0\nv 0 0 0\n"}, input="edge.obj",
         args=["-o", "{out}", "--select", "1", "--target", "0,0,0", "--axes", "x"],
         exit=0),

    # --- the typed texts are the plug-in's to read ------------------------
    dict(name="target_beyond_float_range_is_refused_by_the_plugin",
         input=HOUSE, existing=b"kept\n",
         args=["-o", "{out}", "--select", "1", "--target", "0;1e39;0"],
         exit=1, stdout=["typed X \"0\", Y \"1e39\", Z \"0\"",
                         "MQModifyObject returned 0 after OK: the plug-in declines a move that would take a coordinate "
                         "beyond the range of a float (3.4e38), or that it has no memory for; nothing moved"]),
    dict(name="target_longer_than_the_dialog_reads",
         # The dialog reads the first 31 characters, and so does the checker.
         input=HOUSE, args=["-o", "{out}", "--select", "1", "--target", "123456789012345678901234567890123,0,0"],
         exit=0),

    # --- the plug-in warns instead ------------------------------------------
    dict(name="utf16_file_has_no_vertex_so_the_plugin_warns",
         # Read as bytes, the UTF-16 file has no v line: nothing to select.
         input=MODELS + "/box_UTF16BE.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=1,
         stdout=["0 vertices, 0 selected",
                 "warning    頂点を1つ以上選択してください。 (pressed its OK)",
                 "result     MQModifyObject returned 0: nothing moved"]),

    # --- a person answers the dialog --------------------------------------
    dict(name="interactive_cancel_moves_nothing",
         input=HOUSE, args=["-o", "{out}", "--select", "1-4"], press=2,
         exit=1, stdout=["dialog     waiting for you", "MQModifyObject returned 0: nothing moved"]),
    dict(name="interactive_ok_with_the_defaults_moves_to_the_origin",
         input=HOUSE, args=["-o", "{out}", "--select", "19-22"], press=1,
         exit=0, stdout=["dialog     answered with OK"]),

    dict(name="interactive_ctrl_c_ends_the_run_and_writes_nothing",
         input=HOUSE, existing=b"kept\n", args=["-o", "{out}", "--select", "1-4"], press=0, interrupt=True,
         exit=130, stderr=r"tarvolin-host: interrupted"),

    # --- bad input: exit 2, nothing written -------------------------------
    dict(name="missing_input_file",
         input="{work}/nosuch.obj", args=["-o", "{out}", "--select", "1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot read .*nosuch\.obj: no such file"),
    dict(name="input_is_a_folder",
         input="{source}/samples", args=["-o", "{out}", "--select", "1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot read .*samples: it is a folder"),
    # One case for each kind of refusal, as the proof that its message
    # reaches the user; the variants of each are in the unit tests' tables
    # (tests/hostapp/obj_mesh_test.cpp, host_options_test.cpp).
    dict(name="malformed_vertex_line_names_its_line",
         # Line 11 of the model spells an exponent "3.1+e2".
         input=MODELS + "/number_formats.obj", existing=b"kept\n",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: .*number_formats\.obj:11: not a number: 3\.1\+e2"),
    dict(name="selection_out_of_range",
         input=MODELS + "/box.obj", existing=b"kept\n",
         args=["-o", "{out}", "--select", "1,9", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: --select: vertex 9 is out of range \(the mesh has 8 vertices\)"),
    dict(name="target_text_without_digit",
         input=HOUSE, args=["-o", "{out}", "--select", "1", "--target", "1,two,3"],
         exit=2, stderr=r"tarvolin-host: --target: the Y text \"two\" has no digit"),
    dict(name="output_folder_missing",
         input=HOUSE, args=["-o", "{work}/no/such/folder/out.obj", "--select", "1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot write .*out\.obj: its folder does not exist"),

    # --- the plug-in cannot be used: exit 3, nothing written --------------
    dict(name="plugin_is_not_a_module",
         input=HOUSE,
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3", "--plugin", HOUSE],
         exit=3, stderr=r"tarvolin-host: cannot load the plug-in .*house\.obj: "
                        r"not a <host-bits> Windows module \(error 193\)"),
    dict(name="plugin_lacking_the_exports",
         # The project's own host module: a DLL, but no plug-in.
         input=HOUSE,
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3", "--plugin", "{build}/standin/standin_host.dll"],
         exit=3, stderr=r"tarvolin-host: .*standin_host\.dll is not a plug-in: it does not export MQCheckVersion"),
    dict(name="host_refused_by_mqinit",
         # This build of the host exports every host function but the last
         # one looked up, so MQInit refuses it.
         program="refused_host", input=HOUSE, output="-",
         args=["-o", "-", "--select", "1", "--target", "1,2,3"],
         exit=3,
         stderr=r"tarvolin-host: the plug-in refused the host: "
                r"MQInit\(\"Z:\\.*\\tarvolin-host-refused\.exe\"\) returned 0"),
]


# Names that Windows takes for devices, drives or nothing at all, or changes
# (trailing dots and spaces), and the characters it refuses: on Linux each
# is a file like any other, in every role.
NAME_CASES = [
    dict(name="nul_obj_by_absolute_path_is_a_file",
         files={"nul.obj": TWO_VERTICES}, input="{work}/nul.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0, check=("all", "1,2,3", "xyz"), stdout=["nul.obj: 2 vertices, 2 selected"]),
    dict(name="windows_device_names_are_files_in_every_role",
         # nul.obj relative, @nul.txt, the output CON, and aux.obj and
         # com1.obj beside them, which must stay as they are.
         files={"nul.obj": TWO_VERTICES, "nul.txt": b"2\n", "aux.obj": b"v 9 9 9\n", "com1.obj": b"v 8 8 8\n"},
         input="nul.obj", output="CON",
         args=["-o", "CON", "--select", "@nul.txt", "--target", "1,2,3"],
         exit=0, check=("2", "1,2,3", "xyz"), stdout=["nul.obj: 2 vertices, 1 selected", "wrote      CON"]),
    dict(name="aux_and_com1_are_files",
         files={"aux.obj": TWO_VERTICES, "com1.txt": b"1\n"}, input="aux.obj", output="com1.obj",
         args=["-o", "com1.obj", "--select", "@com1.txt", "--target", "1,2,3"],
         exit=0, check=("1", "1,2,3", "xyz"), stdout=["aux.obj: 2 vertices, 1 selected", "wrote      com1.obj"]),
    dict(name="con_is_a_file",
         files={"CON": TWO_VERTICES}, input="CON",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0, check=("all", "1,2,3", "xyz"), stdout=["CON: 2 vertices, 2 selected"]),
    dict(name="relative_names_with_a_colon_are_no_drive",
         files={"a:b.obj": TWO_VERTICES, "c:d.txt": b"1\n"}, input="a:b.obj", output="e:f.obj",
         args=["-o", "e:f.obj", "--select", "@c:d.txt", "--target", "1,2,3"],
         exit=0, check=("1", "1,2,3", "xyz"), stdout=["a:b.obj: 2 vertices, 1 selected", "wrote      e:f.obj"]),
    dict(name="names_holding_a_backslash",
         files={"a\\b.obj": TWO_VERTICES, "c\\d.txt": b"2\n"}, input="a\\b.obj", output="e\\f.obj",
         args=["-o", "e\\f.obj", "--select", "@c\\d.txt", "--target", "1,2,3"],
         exit=0, check=("2", "1,2,3", "xyz"), stdout=["a\\b.obj: 2 vertices, 1 selected", "wrote      e\\f.obj"]),
    dict(name="names_ending_in_a_dot_or_a_space",
         # The names without them are there too, and must stay as they are.
         files={"end.": TWO_VERTICES, "end": b"v 9 9 9\n", "list ": b"1\n", "list": b"2\n", "out": b"kept\n"},
         input="end.", output="out ",
         args=["-o", "out ", "--select", "@list ", "--target", "1,2,3"],
         exit=0, check=("1", "1,2,3", "xyz"), stdout=["end.: 2 vertices, 1 selected", "wrote      out "]),
    dict(name="names_with_the_characters_windows_refuses",
         files={"?*<>|\".obj": TWO_VERTICES, "\"|><*?.txt": b"1-2\n"}, input="{work}/?*<>|\".obj",
         output="<?>.obj",
         args=["-o", "<?>.obj", "--select", "@\"|><*?.txt", "--target", "1,2,3"],
         exit=0, check=("1-2", "1,2,3", "xyz"), stdout=["?*<>|\".obj: 2 vertices, 2 selected", "wrote      <?>.obj"]),
    dict(name="a_name_is_its_case",
         # Windows would take the file whose name differs in case.
         files={"Mesh.obj": TWO_VERTICES}, input="mesh.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot read mesh\.obj: no such file"),
    dict(name="plugin_under_a_name_windows_refuses",
         copies={"tar?vo:l*in.dll.": "{build}/plugin/tarvolin.dll"}, input=HOUSE,
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3", "--plugin", "tar?vo:l*in.dll."],
         exit=0, check=("1", "1,2,3", "xyz"), stdout=["plug-in    tar?vo:l*in.dll.\n"]),
    dict(name="plugin_name_that_wines_loader_would_change_is_refused_with_the_reason",
         # The file the loader would take instead is there.
         copies={"tarvolin.dll ": "{build}/plugin/tarvolin.dll", "tarvolin.dll": "{build}/plugin/tarvolin.dll"},
         input=HOUSE, args=["-o", "{out}", "--select", "1", "--target", "1,2,3", "--plugin", "tarvolin.dll "],
         exit=3, stderr=r"tarvolin-host: cannot load the plug-in tarvolin\.dll : its name ends in a space, which "
                        r"Wine's loader cuts off, so it would load another file"),
    dict(name="plugin_whose_name_holds_a_backslash_is_refused_with_the_reason",
         # No path reaches it under Wine, which loads a module only by one.
         copies={"tar\\volin.dll": "{build}/plugin/tarvolin.dll"}, input=HOUSE,
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3", "--plugin", "tar\\volin.dll"],
         exit=3, stderr=r"tarvolin-host: cannot load the plug-in tar\\volin\.dll: a part of its name holds \\, "
                        r"which Wine takes for the end of a folder's name in every path, and no path names it"),
    dict(name="output_name_holding_a_newline_is_shown_escaped",
         input=HOUSE, output="new\nline.obj",
         args=["-o", "new\nline.obj", "--select", "1", "--target", "1,2,3"],
         exit=0, check=("1", "1,2,3", "xyz"), stdout=["wrote      new\\nline.obj\n"]),
    dict(name="output_is_a_folder",
         input=HOUSE, args=["-o", "{work}", "--select", "1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot write <work>: it is a folder"),
    dict(name="fifo_whose_writer_comes_late_is_read_to_its_end",
         fifo={"late.obj": HOUSE}, fifo_writer_late_s=3, input="late.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0, check=("all", "1,2,3", "xyz"), stdout=["late.obj: 26 vertices, 26 selected"]),
]

# The command line as a Unix tool's.
COMMAND_LINE_CASES = [
    dict(name="input_beginning_with_a_dash_gets_a_hint",
         files={"-in.obj": TWO_VERTICES}, input="-in.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: unknown option \"-in\.obj\"; a file whose name begins with - is given as "
                        r"\"\./-in\.obj\" or after -- \(usage: .*\)"),
    dict(name="double_dash_ends_the_options",
         # Even --help is a file's name after it.
         files={"--help": TWO_VERTICES}, input=None, reads="--help",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3", "--", "--help"],
         exit=0, check=("all", "1,2,3", "xyz"), stdout=["--help: 2 vertices, 2 selected"]),
    dict(name="dot_slash_reads_a_file_beginning_with_a_dash",
         files={"-in.obj": TWO_VERTICES}, input="./-in.obj",
         args=["-o", "{out}", "--select", "all", "--target", "1,2,3"],
         exit=0, check=("all", "1,2,3", "xyz"), stdout=["./-in.obj: 2 vertices, 2 selected"]),
    dict(name="arch_anywhere_on_the_line",
         input=HOUSE, args=["-o", "{out}", "--select", "1", "--arch", "{bits}", "--target", "1,2,3"],
         exit=0, check=("1", "1,2,3", "xyz")),
    dict(name="backwards_range_says_so",
         input=HOUSE, args=["-o", "{out}", "--select", "1,2-1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: --select: the range \"2-1\" runs backwards; a range goes from its lower "
                        r"end up, as \"1-2\""),
    dict(name="no_arguments_print_the_usage_even_without_a_display",
         input=None, args=[], no_display=True,
         exit=2, stderr=r"usage: tarvolin-host \[--arch 32\|64\] IN\.obj -o OUT\.obj --select LIST .* "
                        r"\(--help tells more\)"),
    dict(name="version_even_without_a_display",
         input=None, args=["--version"], no_display=True, plain=True,
         exit=0, stdout=["tarvolin-host 1."]),
    dict(name="help_names_the_arch_and_every_exit_code",
         input=HOUSE, args=["-o", "{out}", "--help"], no_display=True, plain=True,
         exit=0, stdout=["usage: tarvolin-host [--arch 32|64] IN.obj", "--arch 32|64 ",
                         "129 hang-up, 130 interrupted (Ctrl-C), 137 killed, 143 terminated"]),
    dict(name="standard_output_whose_reader_has_gone",
         input=HOUSE, output="-", stdout_closed=True,
         args=["-o", "-", "--select", "1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot write standard output: the pipe's reading end has closed"),
    dict(name="the_program_writes_no_file_of_its_own",
         # Run without the wrapper, which alone places a file whole.
         program="refused_host", input=HOUSE, existing=b"kept\n",
         args=["-o", "{out}", "--select", "1", "--target", "1,2,3"],
         exit=2, stderr=r"tarvolin-host: cannot write <work>/out\.obj: a file is written through "
                        r"tools/tarvolin-host, which puts it in place whole; run the program through it, or give "
                        r"-o - for standard output"),
]

CASES += NAME_CASES + COMMAND_LINE_CASES


def case_named(name):
    for case in CASES:
        if case["name"] == name:
            return case
    raise KeyError(name)


if __name__ == "__main__":
    if sys.argv[1:2] == ["--list"] and len(sys.argv) in (2, 4):
        bits = None
        if len(sys.argv) == 4:
            if sys.argv[2] != "--host-bits" or sys.argv[3] not in ("32", "64"):
                print(__doc__, file=sys.stderr)
                sys.exit(2)
            bits = int(sys.argv[3])
        print(";".join(case["name"] for case in CASES if bits is None or case.get("bits", bits) == bits), end="")
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
