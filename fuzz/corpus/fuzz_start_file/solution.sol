<?xml version = "1.0" encoding="UTF-8" standalone="yes"?>
<CPLEXSolution version="1.2">
 <header
   problemName="model.lp"
   solutionName="incumbent"
   objectiveValue="9"
   solutionStatusString="integer optimal solution"
   solutionMethodString="mip"
   primalFeasible="1"
   writeLevel="1"/>
 <quality maxBoundViolation="0" maxRowViolation="0" maxIntegralityViolation="0"/>
 <linearConstraints>
  <constraint name="c1" index="0" slack="0"/>
  <constraint name="c2" index="1" slack="0.5"/>
 </linearConstraints>
 <variables>
  <variable name="x" index="0" value="2"/>
  <variable name="y" index="1" value="1"/>
  <variable name="w" index="2" value="1"/>
 </variables>
</CPLEXSolution>
