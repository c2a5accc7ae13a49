#!/usr/bin/perl
# A straightforward rendering of the conversion pipeline in Perl: the same expressions applied
# line by line. It serves as the yardstick for lectoria-convert's speed and as an independent
# check of its output. Same interface: UTF-8 on standard input and output, every option on
# unless "--off KEY" turns it off.
use strict;
use warnings;
use re '/a';    # \d, \s and \w are ASCII only, as in the pipeline

binmode STDIN,  ':encoding(UTF-8)';
binmode STDOUT, ':encoding(UTF-8)';

my @keys = qw(leadingVerseNumbers leadingBookVerse trailingBookVerse parensReferences
  bracketReferences blankLines multipleSpaces titleLines titleLinesWithBlank joinLines changecaps);
my %on = map { $_ => 1 } @keys;
while (@ARGV) {
    my $arg = shift @ARGV;
    if ($arg ne '--off' || !@ARGV || !exists $on{ $ARGV[0] }) {
        print STDERR "usage: convert.pl [--off KEY]... < input > output\n";
        exit 2;
    }
    $on{ shift @ARGV } = 0;
}

# Trimming uses Unicode white space, as the pipeline's trim does.
sub trim { return $_[0] =~ s/^\p{XPosixSpace}+|\p{XPosixSpace}+$//gr }
sub is_blank { return $_[0] =~ /^\p{XPosixSpace}*$/ }
# ASCII punctuation other than the apostrophe.
sub has_punctuation { return $_[0] =~ /[!-&(-\/:-@\[-`{-~]/ }

sub remove_title_lines {
    my ($need_blank_after, @lines) = @_;
    my @kept;
    for my $i (0 .. $#lines) {
        my $title = !is_blank($lines[$i]) && !has_punctuation($lines[$i]);
        my $drop = $title && (!$need_blank_after || $i == $#lines || is_blank($lines[ $i + 1 ]));
        push @kept, $lines[$i] unless $drop;
    }
    return @kept;
}

local $/;
my $text = <STDIN>;
$text = '' unless defined $text;
$text =~ s/\r\n|\n|\r/\r/g;
my @lines = map { trim($_) } split /\r/, $text, -1;

@lines = remove_title_lines(1, @lines) if $on{titleLinesWithBlank};
@lines = remove_title_lines(0, @lines) if $on{titleLines};
@lines = grep { $_ ne '' } @lines if $on{blankLines};

for (@lines) {
    s/^\d*\s*\w+\.*\s+\d+[:.]\d+\s*// if $on{leadingBookVerse};
    s/\s+\d*\s*\w+\.*\s+\d+[:.]\d+\s*$// if $on{trailingBookVerse};
    if ($on{leadingVerseNumbers}) {
        s/(\s*)(\d+\x2D\d+)(\s?)([!-\/:-~])/$1$4/g;
        s/^\s*\d+\s*//;
        s/(\s+|\[)(\d+)(\s?)([!-\/:-~])/$1$4/g;
    }
    if ($on{parensReferences}) {
        s/(?<!\S)"\(\w+\)\s*/"/g;
        s/\(\w+\)\s*/ /g;
    }
    if ($on{bracketReferences}) {
        s/(?<!\S)"\[\w+\]\s*/"/g;
        s/\[\w+\]\s*/ /g;
    }
}

$text = join($on{joinLines} ? ' ' : "\n", @lines);
$text =~ s/[\r\t\f ][\r\t\f ]+/ /g if $on{multipleSpaces};
$text = join ' ', map { /[a-z]/ ? $_ : lc } split / /, $text, -1 if $on{changecaps};
$text =~ s/\s*(\-+)\s*/$1/g;
$text = trim($text);
print $text eq '' ? '' : "$text\n";    # a text file's last line ends in a line end
